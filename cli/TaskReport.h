// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names as sorvanta-cli writes them: safe for one line of a terminal or a script.

#include "SourceDamage.h"

#include <string>
#include <string_view>

// `text` with every control character (and the backslash that starts an escape) written
// as an escape: "\n", "\t", "\\", "\x1b", so each task stays one line.
std::string escapedName(std::string_view text);

// `text` as a JSON string, quotes included. Bytes that are not UTF-8 become the lone
// surrogates U+DC80..U+DCFF (Python's "surrogateescape"), so every name, valid UTF-8 or
// not, comes back byte for byte.
std::string jsonString(std::string_view text);

// The warning of a task whose source proved damaged ("damaged source: 0.26 s of 3.00 s
// decoded"); empty for a sound source.
std::string damageWarning(const SourceDamage& damage);
