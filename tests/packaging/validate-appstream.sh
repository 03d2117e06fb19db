#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates AppStream metadata pedantically, failing on any warning or error:
#   validate-appstream.sh validate FILE | validate-appstream.sh validate-tree ROOT
# The project has no homepage. AppStream 1.0's validator warns of a missing one; that
# finding is told as information here (older validators do not know the tag at all).
set -euo pipefail
options=(--pedantic --no-net)
known=$(appstreamcli validate --no-net --override=url-homepage-missing=info /dev/null 2>&1 || true)
grep -q "not recognized" <<<"$known" || options+=(--override=url-homepage-missing=info)
command=$1
shift
exec appstreamcli "$command" "${options[@]}" "$@"
