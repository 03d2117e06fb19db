#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as a client of weston's headless compositor: a private runtime folder
# and socket, so it never meets the user's session. Exit 77 (skipped) where weston cannot
# start, e.g. inside a build root. weston is ended however the test ends.
#   under-weston.sh PROGRAM [ARGUMENTS...]
set -u
if ! command -v weston >/dev/null 2>&1; then
  echo "weston is not installed: skipped"
  exit 77
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=sorvanta-test-$$
weston_pid=
finish() {
  if [ -n "$weston_pid" ]; then
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
  fi
  rm -rf "$runtime"
}
trap finish EXIT
trap 'exit 1' INT TERM

XDG_RUNTIME_DIR=$runtime timeout 600 weston --backend=headless-backend.so --socket="$socket" \
  --idle-time=0 --width=1280 --height=900 --no-config >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 200); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.05
done
if [ ! -S "$runtime/$socket" ]; then
  echo "weston could not start: skipped"
  sed 's/^/  weston: /' "$runtime/weston.log" | tail -5
  exit 77
fi
# Under AddressSanitizer, libwayland-client and Qt's Wayland plugin (unloaded before the
# leak check, so unnamed in its report) keep their connection's buffers to the end: not ours
# to free, and this test is about the program living, so leaks are not checked here.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
  timeout 240 "$@"
