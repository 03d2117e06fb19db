// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputName.h"

std::string fileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string baseNameOf(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

std::string outputNameFor(std::string_view folder, std::string_view inputPath,
                          std::string_view extension) {
    std::string name(folder);
    if (name.empty() || name.back() != '/')
        name += '/';
    // The folders go first, so a dot in a folder name cannot be taken for the start of an
    // extension.
    name += baseNameOf(fileNameOf(inputPath));
    name += extension;
    return name;
}

namespace {

// Where the extension of the file name in `path` starts (its end when it has none): only a
// dot inside the file name starts it, one in a folder name does not.
std::size_t extensionStart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // In "v1.2/song" the last dot is at 2, before the name's start at 5, so the result is the
    // path's size, 9.
    return dot == std::string_view::npos || dot < nameStart ? path.size() : dot;
}

} // namespace

// A suffix already there is left alone: "x(0).mp3" with counter 1 becomes "x(0)(1).mp3", which is
// why nameGroupOf takes off suffixes repeatedly.
std::string suffixedName(std::string_view startName, int counter) {
    const std::size_t dot = extensionStart(startName);
    std::string name(startName.substr(0, dot));
    name += '(' + std::to_string(counter) + ')';
    name += startName.substr(dot);
    return name;
}

std::string partialNameOf(std::string_view startName) {
    const std::size_t dot = extensionStart(startName);
    std::string name(startName.substr(0, dot));
    name += ".partial";
    name += startName.substr(dot);
    return name;
}

// The folder and the extension stay in the key: "dir/x(0)(1).mp3" loses "(1)", then "(0)", and
// gives "dir/x.mp3", while "dir/x.flac" is a group of its own. NameBook orders tasks by this key,
// so two names that can meet must give the same one.
std::string nameGroupOf(std::string_view startName) {
    const std::size_t slash = startName.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = extensionStart(startName);
    std::string_view stem = startName.substr(0, dot);
    for (;;) {
        // The shortest suffix, "(n)", takes three characters; the size test also keeps back() off
        // an empty stem.
        if (stem.size() < nameStart + 3 || stem.back() != ')')
            break;
        const std::size_t open = stem.rfind('(');
        // The bracket must lie in the file name and enclose at least one character; "x()" would
        // otherwise pass the digit test below.
        if (open == std::string_view::npos || open < nameStart || open + 2 >= stem.size())
            break;
        const std::string_view digits = stem.substr(open + 1, stem.size() - open - 2);
        if (digits.find_first_not_of("0123456789") != std::string_view::npos)
            break;
        // The stem may run empty: "(1).mp3" falls in the group ".mp3", whose suffixed names look
        // just like that.
        stem = stem.substr(0, open);
    }
    std::string group(stem);
    group += startName.substr(dot);
    return group;
}
