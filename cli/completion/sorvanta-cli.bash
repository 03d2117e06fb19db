# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for sorvanta-cli.
# The options, which of them take a value, and the profile names are read from
# sorvanta-cli --help, so they follow the program.
_sorvanta_cli() {
    local cur prev words cword
    _init_completion || return
    if ((cword == 1)); then
        mapfile -t COMPREPLY < <(compgen -W 'convert merge sync info --help --version' -- "$cur")
        return
    fi
    local help
    help=$("$1" --help 2>/dev/null)
    case $prev in
        -o | --output | --tree)
            _filedir -d
            return
            ;;
        --files-from)
            _filedir
            return
            ;;
        -p | --profile)
            local profiles
            profiles=$(sed -n 's/.*output profile: \([^ ]*\).*/\1/p' <<<"$help" | tr '|' ' ')
            mapfile -t COMPREPLY < <(compgen -W "$profiles" -- "$cur")
            return
            ;;
        --replaygain)
            mapfile -t COMPREPLY < <(compgen -W 'track album' -- "$cur")
            return
            ;;
        -*)
            # An option the help shows with a value (DIR, N, TIME...) wants one typed.
            # (An option's line: at most six spaces in; its names and values come before
            # the two spaces that start its description.)
            awk -v opt="$prev" '/^ ? ? ? ? ? ?[^ ]/ { sub(/^ +/, ""); sub(/  .*/, ""); n = split($0, t, /[ ,]+/); for (i = 1; i <= n; i++) if (t[i] == opt && / [A-Z]/) found = 1 } END { exit !found }' <<<"$help" && return
            ;;
    esac
    if [[ $cur == -* ]]; then
        local options
        options=$(awk '/^ ? ? ? ? ? ?[^ ]/ { sub(/^ +/, ""); sub(/  .*/, ""); n = split($0, t, /[ ,]+/); for (i = 1; i <= n; i++) { sub(/\[=.*/, "", t[i]); if (t[i] ~ /^--?[a-zA-Z0-9][-a-z0-9]*$/) print t[i] } }' <<<"$help" | sort -u)
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    # A sync takes two folders.
    if [[ ${words[1]} == sync ]]; then
        _filedir -d
        return
    fi
    _filedir
}
complete -F _sorvanta_cli sorvanta-cli
