// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names and tag keys compared without regard to case, in the C locale (file extensions, cover
// names and FFmpeg's tag keys are ASCII).

#include <cctype>
#include <string>
#include <string_view>

inline std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}
