#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's recipe for converting a library on several machines, with two machines made
# on this one: two ssh servers on 127.0.0.1, each on a port of its own with keys made for
# this test, stand for two hosts that share a folder. GNU parallel hands each host a share
# of a NUL-separated list of a few dozen short files (a name with a newline among them);
# each share runs `sorvanta-cli convert --tree ROOT --skip-existing --files-from - -0`.
# Every output must exist once, mirrored and as long as its source. Then outputs are taken
# away as if a host had died before writing them: the second run converts just those and
# skips the rest.
#   parallel-over-ssh.sh SORVANTA_CLI
# Exits 77 (skipped) without sshd or GNU parallel (scripts/setup installs both), or when
# no ssh server can be started here.
set -euo pipefail
cli=$1
sshd=$(command -v sshd || echo /usr/sbin/sshd)
if [ ! -x "$sshd" ] || ! command -v parallel >/dev/null || ! command -v ffprobe >/dev/null; then
  echo "skipped: needs sshd (openssh-server), GNU parallel and ffprobe" >&2
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvanta-hosts.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# sshd keeps its privilege-separation folder here; a machine that never ran the service
# has none yet.
[ "$(id -u)" -ne 0 ] || mkdir -p /run/sshd
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/client_key"
cp "$work/client_key.pub" "$work/authorized_keys"
user=$(id -un)
ssh_options=(-i "$work/client_key" -o BatchMode=yes -o StrictHostKeyChecking=no
  -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR -o ConnectTimeout=20)

# Starts an sshd on a free port; sets `port`.
start_host() { # name
  local tries waited pid
  for tries in $(seq 1 20); do
    port=$((20000 + RANDOM % 40000))
    cat >"$work/$1.config" <<CONFIG
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PidFile $work/$1.pid
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PermitRootLogin prohibit-password
CONFIG
    "$sshd" -D -e -f "$work/$1.config" </dev/null >/dev/null 2>>"$work/$1.log" &
    pid=$!
    # Up once a login works; gone when the port was taken.
    for waited in $(seq 1 150); do
      kill -0 "$pid" 2>/dev/null || break
      if ssh "${ssh_options[@]}" -p "$port" "$user@127.0.0.1" true </dev/null 2>/dev/null; then
        pids+=("$pid")
        return 0
      fi
      sleep 0.2
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  # A machine that cannot run an ssh server (no loopback logins in a sandbox) says nothing
  # about the program: skipped, with the server's words.
  echo "skipped: could not start an ssh server:" >&2
  cat "$work/$1.log" >&2
  exit 77
}
start_host host1
port1=$port
start_host host2
port2=$port

# The shared folder: the library and the outputs.
library=$work/shared/Music
out=$work/shared/mp3
mkdir -p "$out"
ff=(ffmpeg -nostdin -hide_banner -loglevel error -y)
"${ff[@]}" -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=0.4" -ac 2 "$work/seed.wav"
names=()
for album in 1 2 3 4; do
  for track in 1 2 3 4 5 6 7 8; do
    names+=("Artist $album/Album/track $track.wav")
  done
done
names+=("Artist 1/Album/two"$'\n'"lines.wav" "Artist 2/Album/track 9.flac")
for name in "${names[@]}"; do
  mkdir -p "$library/$(dirname "$name")"
  if [[ $name == *.flac ]]; then
    "${ff[@]}" -i "$work/seed.wav" "$library/$name"
  else
    cp "$work/seed.wav" "$library/$name"
  fi
done

logins="2/ssh ${ssh_options[*]} -p $port1 $user@127.0.0.1,2/ssh ${ssh_options[*]} -p $port2 $user@127.0.0.1"
convert_everywhere() {
  find "$library" -type f -print0 |
    parallel --will-cite --pipe --recend '\0' -N 5 --sshlogin "$logins" \
      "$cli" convert -o "$out" --tree "$library" --skip-existing --json --files-from - -0
}

seconds_of() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }
check_outputs() {
  local name output
  for name in "${names[@]}"; do
    output=$out/${name%.*}.mp3
    [ -f "$output" ] || { echo "missing: $output" >&2; exit 1; }
    awk -v s="$(seconds_of "$output")" 'BEGIN { exit !(s > 0.35 && s < 0.5) }' ||
      { echo "wrong length $(seconds_of "$output"): $output" >&2; exit 1; }
  done
  # Once each: a task run twice would have left a name(0).
  local count
  count=$(find "$out" -type f -printf x | wc -c)
  [ "$count" -eq "${#names[@]}" ] || {
    echo "$count outputs for ${#names[@]} sources:" >&2
    find "$out" -type f >&2
    exit 1
  }
}

convert_everywhere >"$work/first.json"
check_outputs
completed=$(grep -c '"status":"completed"' "$work/first.json" || true)
[ "$completed" -eq "${#names[@]}" ] || { echo "first run completed $completed" >&2; cat "$work/first.json" >&2; exit 1; }
# Both hosts took part.
for host in host1 host2; do
  [ "$(grep -c 'Accepted publickey' "$work/$host.log")" -gt 1 ] || { echo "$host took no share" >&2; exit 1; }
done

# A host died: three of its outputs never came. The second run converts those alone.
rm "$out/Artist 1/Album/track 3.mp3" "$out/Artist 3/Album/track 8.mp3" \
  "$out/Artist 1/Album/two"$'\n'"lines.mp3"
convert_everywhere >"$work/second.json"
check_outputs
completed=$(grep -c '"status":"completed"' "$work/second.json" || true)
skipped=$(grep -c '"status":"skipped"' "$work/second.json" || true)
if [ "$completed" -ne 3 ] || [ "$skipped" -ne $((${#names[@]} - 3)) ]; then
  echo "second run: $completed completed, $skipped skipped" >&2
  cat "$work/second.json" >&2
  exit 1
fi
echo "parallel over two ssh hosts: ${#names[@]} files converted once; the re-run converted 3, skipped $skipped"
