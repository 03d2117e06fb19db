// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a cue sheet as UTF-8, whatever it was written in: UTF-8 (a BOM or none) and
// UTF-16 with a BOM are taken as they are; anything else is a legacy 8-bit or East Asian
// encoding, guessed with uchardet, the guess taken only among the encodings cue sheets are
// written in (the Windows code pages and their East Asian kin), else Windows-1252. A guess
// on a short sheet is often a DOS or Mac code page, which would garble every accent.

#include <string>
#include <string_view>

struct SheetText {
    std::string utf8;
    std::string encoding; // what it was read as: "UTF-8", "WINDOWS-1252", ...
};

SheetText decodeSheetText(std::string_view bytes);

// True when `bytes` is valid UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);
