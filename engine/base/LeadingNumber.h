// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one reader of a number at the start of a text, for times, settings and media
// information alike: white space (as isspace in the C locale), an optional sign, then
// the number; whatever follows is ignored, and a text without a number reads as 0. It
// does not depend on the process locale, and a number too large saturates instead of
// overflowing.

#include <cstdint>
#include <string_view>

// Digits only: "12.5" -> 12, "-7x" -> -7; beyond 64 bits INT64_MAX or INT64_MIN.
std::int64_t leadingInteger(std::string_view text);
// The same saturated to int.
int leadingInt(std::string_view text);
// A decimal number as strtod reads one ("4.75", "1e3", "inf"), with "." as the decimal
// point; too large: +-infinity, too small: 0.
double leadingDecimal(std::string_view text);
