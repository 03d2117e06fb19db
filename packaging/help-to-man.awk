# SPDX-License-Identifier: GPL-3.0-or-later
# Turns a program's --help text into the synopsis and options of its manual page, so the
# page says what the program's own option table says:
#   awk -v part=synopsis|options -f help-to-man.awk HELP-TEXT
# synopsis: the usage lines. options: each option line (at most six spaces in) as a tagged
# paragraph with its lines kept as they are, a heading line ("Where outputs go...:") as a
# subsection, and the "Exit status:" paragraph as the EXIT STATUS section.

function roff(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    if (text ~ /^[.']/)
        text = "\\&" text
    return text
}
# The option names in bold, their values in italics.
function tag(option, words, n, i, out, word) {
    n = split(option, words, / /)
    out = ""
    for (i = 1; i <= n; i++) {
        word = words[i]
        if (word ~ /^--?[a-zA-Z0-9]/) {
            sub(/,$/, "", word)
            out = out (out == "" ? "" : " ") "\\fB" roff(word) "\\fR" (words[i] ~ /,$/ ? "," : "")
        } else if (word != "") {
            out = out " \\fI" roff(word) "\\fR"
        }
    }
    return out
}

# A usage line goes into the synopsis without its description; the lines under them that
# do not start with the program's name are a remark.
function usage(line) {
    if (part != "synopsis")
        return
    sub(/^ +/, "", line)
    if (program == "") {
        program = line
        sub(/ .*/, "", program)
    }
    if (substr(line, 1, length(program) + 1) != program " ") {
        remarks = remarks roff(line) "\n"
        return
    }
    sub(/   +[a-z][^[]*$/, "", line)
    gsub(/  +/, " ", line)
    synopsis = synopsis roff(line) "\n"
}

/^Usage:/ { section = "usage"; sub(/^Usage: */, ""); if ($0 != "") usage($0); next }
/^Options:$/ { section = "options"; next }
/^Exit status:/ { section = "exit"; sub(/^Exit status: */, "") }
/^[^ ].*:$/ && section == "options" {
    if (part == "options")
        print ".SS \"" roff(substr($0, 1, length($0) - 1)) "\""
    next
}
/^[^ ]/ && section == "usage" { section = "text" }

section == "usage" { usage($0); next }
section == "options" && part == "options" {
    if ($0 ~ /^ ? ? ? ? ? ?-/) {
        line = $0
        sub(/^ +/, "", line)
        option = line
        sub(/  .*/, "", option)
        text = substr(line, length(option) + 1)
        sub(/^ +/, "", text)
        print ".TP"
        print tag(option)
        if (text != "")
            print roff(text)
        continued = text != ""
    } else if ($0 ~ /^ +[^ ]/) {
        line = $0
        sub(/^ +/, "", line)
        if (continued)
            print ".br"
        print roff(line)
        continued = 1
    }
}
section == "exit" && part == "options" { exits = exits (exits == "" ? "" : " ") $0 }

END {
    if (part == "synopsis") {
        printf ".nf\n%s.fi\n", synopsis
        if (remarks != "")
            printf ".PP\n%s", remarks
    }
    if (part == "options" && exits != "") {
        print ".SH \"EXIT STATUS\""
        print roff(exits)
    }
}
