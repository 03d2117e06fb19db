// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimeText.h"

#include "LeadingNumber.h"

#include <cstdio>

namespace {

// a * factor + b, held at the limits of 64 bits instead of wrapping.
std::int64_t saturatingSum(std::int64_t a, std::int64_t factor, std::int64_t b) {
    std::int64_t product = 0;
    std::int64_t sum = 0;
    // The side an overflowing product falls on: factors of one sign pass the upper limit, of
    // differing signs the lower.
    const std::int64_t limit = (a < 0) == (factor < 0) ? INT64_MAX : INT64_MIN;
    if (__builtin_mul_overflow(a, factor, &product))
        return limit;
    // Only terms of the same sign can overflow, so the sign of b alone tells which limit was
    // passed.
    if (__builtin_add_overflow(product, b, &sum))
        return b < 0 ? INT64_MIN : INT64_MAX;
    return sum;
}

} // namespace

std::string timeTextFromSeconds(std::int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    char text[48];
    // 3725 gives "01:02:05"; the width of 2 is a minimum, so 360000 gives "100:00:00".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

std::int64_t secondsFromTimeText(std::string_view text) {
    const std::size_t first = text.find(':');
    const std::size_t last = text.rfind(':');
    if (first == std::string_view::npos)
        return leadingInteger(text);
    const std::int64_t hours = leadingInteger(text.substr(0, first));
    std::int64_t minutes = 0;
    // With a single colon there are no minutes: "5:30" is 5 hours and 30 seconds, 18030.
    if (last != first) {
        const std::size_t second = text.find(':', first + 1);
        minutes = leadingInteger(text.substr(first + 1, second - first - 1));
    }
    const std::int64_t seconds = leadingInteger(text.substr(last + 1));
    // "1:02:05" becomes (1 * 60 + 2) * 60 + 5 = 3725.
    return saturatingSum(saturatingSum(hours, 60, minutes), 60, seconds);
}
