#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder and unpacks it into a temporary root. Both
# programs answer --version and --help from there without a display; the window program
# then starts on the offscreen platform, as a user who cannot write the program's folder:
# it must start from there and keep its own files in that user's folders, leaving the
# program's folder untouched.
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=
cleanup() {
  # The program ends by the signal, so its status is not a failure of this check.
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && { wait "$pid" 2>/dev/null || true; }
  # The program's folder may have been made read-only below.
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# What the program itself wrote on stderr, without the loader's trace.
program_errors() { grep -Ev '^ *[0-9]+:' "$work/stderr" | tail -20; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null
deb=$(ls "$work"/out/sorvanta_*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libavcodec libavformat libqt6widgets6 libsdl2; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/libexec/sorvanta
for f in usr/bin/sorvanta usr/bin/sorvanta-cli usr/libexec/sorvanta/sorvanta \
         usr/libexec/sorvanta/libPlayerModule.so usr/libexec/sorvanta/help.html \
         usr/libexec/sorvanta/about.html usr/share/applications/org.sorvanta.sorvanta.desktop \
         usr/share/metainfo/org.sorvanta.sorvanta.metainfo.xml \
         usr/share/man/man1/sorvanta.1.gz usr/share/man/man1/sorvanta-cli.1.gz \
         usr/share/doc/sorvanta/copyright usr/share/doc/sorvanta/changelog.gz; do
  [ -e "$root/$f" ] || fail "$f is not in the package"
done
[ "$(readlink "$root/usr/bin/sorvanta")" = ../libexec/sorvanta/sorvanta ] || fail "bin/sorvanta link"
for size in 16 22 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/sorvanta.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $size: $(file "$icon")"
done
desktop-file-validate "$root/usr/share/applications/org.sorvanta.sorvanta.desktop" || fail "desktop file"
appstreamcli validate-tree --no-net "$root/usr" >/dev/null || fail "AppStream metadata"

home=$work/home
mkdir -p "$home"
version=$(dpkg-deb --field "$deb" Version)
for name in sorvanta sorvanta-cli; do
  # No display and no platform chosen: the answers must not need one.
  shown=$(env -i PATH=/usr/bin:/bin HOME="$home" "$root/usr/bin/$name" --version 2>&1) ||
    fail "$name --version: $shown"
  [ "$shown" = "$name $version" ] || fail "$name --version says: $shown"
  shown=$(env -i PATH=/usr/bin:/bin HOME="$home" "$root/usr/bin/$name" --help 2>&1) ||
    fail "$name --help: $shown"
  { grep -q "^Usage:" <<<"$shown" && grep -q "$name " <<<"$shown"; } || fail "$name --help says: $shown"
done

# Run as a user without write access to the program's folder.
chmod 755 "$work"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$home"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod -R a-w "$program"
fi
before=$(ls -A "$program")
# The loader's trace shows which player library the program loads.
env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" LD_DEBUG=files \
  XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  "${run_as[@]}" "$root/usr/bin/sorvanta" >"$work/stdout" 2>"$work/stderr" &
pid=$!

outputs=$home/data/Sorvanta/OutPut
for _ in $(seq 1 600); do
  [ -d "$outputs" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(program_errors)"
  sleep 0.1
done
[ -d "$outputs" ] || fail "no output folder in the user's data folder: $(program_errors)"
kill -0 "$pid" 2>/dev/null || fail "the program ended: $(program_errors)"
[ "$(ls -A "$program")" = "$before" ] || fail "the program wrote into its own folder"
for _ in $(seq 1 300); do
  grep -q "file=$program/libPlayerModule.so .*generating link map" "$work/stderr" && break
  sleep 0.1
done
grep -q "file=$program/libPlayerModule.so .*generating link map" "$work/stderr" ||
  fail "the program did not load the player library beside it"
echo "unpacked program runs; its data is in $outputs"
