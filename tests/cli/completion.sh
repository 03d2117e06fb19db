#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash and zsh completions of sorvanta-cli offer what its --help shows: the commands,
# the options, the profiles after -p, folders after -o, and nothing where a value is typed.
#   completion.sh SORVANTA-CLI COMPLETION-FOLDER
set -euo pipefail
cli=$1
folder=$2
failed=0
expect() { # expect WHAT GOT WANTED
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: got '$2', wanted '$3'" >&2
    failed=1
  fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/music" "$work/mp3"
touch "$work/song.flac"
cd "$work"
profiles=$("$cli" --help | sed -n 's/.*output profile: \([^ ]*\).*/\1/p' | tr '|' ' ')
[ -n "$profiles" ] || { echo "FAIL: --help names no profiles" >&2; exit 1; }

# bash, with the bash-completion library the package's completion is written for.
bash_offers() { # bash_offers WORD... (the last one is being typed)
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    _sorvanta_cli "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " " | sed "s/ $//"
  ' bash "$folder/sorvanta-cli.bash" "$cli" "$@"
}
# zsh, with the completion system's functions standing in: each prints what it was given.
zsh_offers() {
  zsh -f -c '
    compadd() { [ "$1" = -- ] && shift; print -l -- ${(M)@:#${words[CURRENT]}*} }
    _files() { print -l -- "<files $*>" }
    _message() { print -l -- "<value>" }
    _call_program() { shift; "$@" }
    file=$1
    shift
    words=("$@")
    CURRENT=$#words
    source "$file" | sort | tr "\n" " " | sed "s/ $//"
  ' zsh "$folder/_sorvanta-cli" "$cli" "$@"
}

for shell in bash zsh; do
  offers=${shell}_offers
  expect "$shell: commands" "$($offers co)" "convert"
  expect "$shell: profiles" "$($offers convert -p '')" "$(tr ' ' '\n' <<<"$profiles" | sort | tr '\n' ' ' | sed 's/ $//')"
  expect "$shell: long options" "$($offers merge --no-s)" "--no-split"
  expect "$shell: short and long" "$($offers convert --js)" "--json"
  expect "$shell: replaygain" "$($offers convert --replaygain '')" "album track"
  # An option whose value is optional ([=DB,SECONDS]) is offered by its name alone.
  expect "$shell: optional value" "$($offers convert --split-s)" "--split-silence"
  expect "$shell: no value asked" "$($offers convert --split-silence so)" "$([ $shell = bash ] && echo song.flac || echo '<files >')"
  expect "$shell: sync" "$($offers sy)" "sync"
  expect "$shell: sync options" "$($offers sync --dry)" "--dry-run"
done
expect "bash: a value is typed" "$(bash_offers convert -j '')" ""
expect "zsh: a value is typed" "$(zsh_offers convert -j '')" "<value>"
expect "bash: a folder after -o" "$(bash_offers convert -o '')" "mp3 music"
expect "zsh: a folder after -o" "$(zsh_offers convert -o '')" "<files -/>"
expect "bash: files" "$(bash_offers convert -o mp3 so)" "song.flac"
expect "bash: folders for sync" "$(bash_offers sync music '')" "mp3 music"
expect "zsh: folders for sync" "$(zsh_offers sync music '')" "<files -/>"
# Every option --help shows is offered.
all=$("$cli" --help | grep -oE -- '(^|[ ,])--[a-z0-9][-a-z0-9]*' | tr -d ' ,' | sort -u | tr '\n' ' ' | sed 's/ $//')
expect "bash: every long option" "$(bash_offers convert --)" "$all"
expect "zsh: every long option" "$(zsh_offers convert --)" "$all"
[ $failed = 0 ] && echo "completions: as --help shows"
exit $failed
