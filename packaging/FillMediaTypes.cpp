// SPDX-License-Identifier: GPL-3.0-or-later
// Fills the media types the program opens into the desktop file and the AppStream metadata
// at build time, from the one media list:
//   sorvanta-fill-media-types TEMPLATE OUTPUT
// "@SORVANTA_MIME_TYPES@" becomes the desktop file's list ("audio/aac;audio/ac3;...;"),
// "@SORVANTA_MEDIATYPES@" one <mediatype> element a line.

#include "MediaExtensions.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sorvanta-fill-media-types TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::cerr << "sorvanta-fill-media-types: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::string desktopList, elements;
    for (const std::string& type : desktopMimeTypes()) {
        desktopList += type + ';';
        elements += "    <mediatype>" + type + "</mediatype>\n";
    }
    if (!elements.empty())
        elements.pop_back(); // the template's line ends the last one
    std::string filled = text.str();
    replaceAll(filled, "@SORVANTA_MIME_TYPES@", desktopList);
    replaceAll(filled, "@SORVANTA_MEDIATYPES@", elements);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << filled;
    out.close();
    if (!out) {
        std::cerr << "sorvanta-fill-media-types: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
