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
         usr/share/doc/sorvanta/copyright usr/share/doc/sorvanta/changelog.gz \
         usr/share/bash-completion/completions/sorvanta-cli \
         usr/share/zsh/vendor-completions/_sorvanta-cli; do
  [ -e "$root/$f" ] || fail "$f is not in the package"
done
[ "$(readlink "$root/usr/bin/sorvanta")" = ../libexec/sorvanta/sorvanta ] || fail "bin/sorvanta link"
for size in 16 22 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/sorvanta.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $size: $(file "$icon")"
done
desktop-file-validate "$root/usr/share/applications/org.sorvanta.sorvanta.desktop" || fail "desktop file"
"$(dirname "$0")/validate-appstream.sh" validate-tree "$root/usr" >/dev/null || fail "AppStream metadata"

home=$work/home
mkdir -p "$home"
version=$(dpkg-deb --field "$deb" Version)
for name in sorvanta sorvanta-cli; do
  # No display and no platform chosen: the answers must not need one.
  # What Qt says on stderr of a locale that is not UTF-8 (none is set here) is not the answer.
  shown=$(env -i PATH=/usr/bin:/bin HOME="$home" "$root/usr/bin/$name" --version 2>"$work/err") ||
    fail "$name --version: $shown $(cat "$work/err")"
  [ "$shown" = "$name $version" ] || fail "$name --version says: $shown"
  shown=$(env -i PATH=/usr/bin:/bin HOME="$home" "$root/usr/bin/$name" --help 2>"$work/err") ||
    fail "$name --help: $shown $(cat "$work/err")"
  { grep -q "^Usage:" <<<"$shown" && grep -q "$name " <<<"$shown"; } || fail "$name --help says: $shown"
done
# The window program's texts come in the user's language from the translations beside it.
shown=$(env -i PATH=/usr/bin:/bin HOME="$home" LANG=de_DE.UTF-8 "$root/usr/bin/sorvanta" --help 2>&1)
grep -q "^Aufruf: sorvanta" <<<"$shown" || fail "sorvanta --help in German says: $shown"
shown=$(env -i PATH=/usr/bin:/bin HOME="$home" LANGUAGE=fr LANG=C.UTF-8 "$root/usr/bin/sorvanta" --help 2>&1)
grep -q "^Utilisation : sorvanta" <<<"$shown" || fail "sorvanta --help in French says: $shown"

# Run as a user without write access to the program's folder.
chmod 755 "$work"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod -R a-w "$program"
fi
before=$(ls -A "$program")

# Starts the unpacked program with HOME as the user's home, leaving its pid in $pid.
start_program() {
  [ ${#run_as[@]} -eq 0 ] || chown -R nobody "$1"
  # The loader's trace shows which player library the program loads.
  env -i PATH=/usr/bin:/bin HOME="$1" XDG_DATA_HOME="$1/data" XDG_CONFIG_HOME="$1/config" \
    LD_DEBUG=files XDG_RUNTIME_DIR="$1/runtime" QT_QPA_PLATFORM=offscreen \
    SDL_AUDIODRIVER=dummy "${run_as[@]}" "$root/usr/bin/sorvanta" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
}
# Waits for PATH to appear while the program runs.
wait_for() {
  for _ in $(seq 1 600); do
    [ -e "$1" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended: $(program_errors)"
    sleep 0.1
  done
  [ -e "$1" ] || fail "$2: $(program_errors)"
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(program_errors)"
}
# The window is up once it has loaded the player library beside it.
wait_for_player() {
  for _ in $(seq 1 300); do
    grep -q "file=$program/libPlayerModule.so .*generating link map" "$work/stderr" && return
    sleep 0.1
  done
  fail "the program did not load the player library beside it"
}
stop_program() {
  kill "$pid" 2>/dev/null && { wait "$pid" 2>/dev/null || true; }
  pid=
}

# A first start makes the default output folder in the user's music folder.
start_program "$home"
wait_for "$home/Music/Sorvanta" "no output folder in the user's music folder"
wait_for_player
[ "$(ls -A "$program")" = "$before" ] || fail "the program wrote into its own folder"
[ ! -e "$home/data/Sorvanta" ] || fail "the program made its old data folder"
stop_program

# The settings file an earlier version kept in the data folder is taken over: the
# configuration folder gets a copy, and the folder it names is used, not a new default.
home=$work/home2
old=$home/data/Sorvanta/bin/Path_Registration.ini
mkdir -p "$(dirname "$old")" "$home/chosen"
printf '[Info]\npath=%s\n' "$home/chosen" >"$old"
start_program "$home"
wait_for "$home/config/Sorvanta/Path_Registration.ini" "the old settings file was not taken over"
cmp -s "$old" "$home/config/Sorvanta/Path_Registration.ini" || fail "the settings file's copy differs"
wait_for_player
[ ! -e "$home/Music/Sorvanta" ] || fail "a default output folder beside the saved one"
stop_program

# An installed program whose folder can be written (root's own install, or one the user
# owns) leaves it alone all the same.
run_as=()
chmod -R u+w "$program"
home=$work/home3
mkdir -p "$home"
start_program "$home"
wait_for "$home/Music/Sorvanta" "a writable install made no output folder in the music folder"
wait_for_player
[ "$(ls -A "$program")" = "$before" ] || fail "the program wrote into its writable install folder"
stop_program
echo "unpacked program runs; its outputs go to the music folder, its settings to ~/.config"
