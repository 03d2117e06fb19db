// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time texts: whole seconds as "HH:MM:SS" (hours may have more digits).

#include <cstdint>
#include <string>
#include <string_view>

std::string timeTextFromSeconds(std::int64_t seconds);
// Hours before the first colon, minutes between the first and second, seconds after the
// last; each read as a leading decimal number (atoi-like). A value beyond 64 bits
// saturates at INT64_MAX (INT64_MIN for a negative one).
std::int64_t secondsFromTimeText(std::string_view text);
