#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder and fails on any error or warning lintian
# reports on it; its information tags are printed for the log.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null
deb=$(ls "$work"/out/sorvanta_*.deb)
# lintian warns on stderr when it runs as root; that line is not about the package.
lintian --info --pedantic "$deb" 2> >(grep -v "running with root privileges" >&2) |
  tee "$work/tags"
if grep -E '^[EW]:' "$work/tags" >/dev/null; then
  echo "FAIL: lintian reports errors or warnings" >&2
  exit 1
fi
echo "lintian: no errors, no warnings"
