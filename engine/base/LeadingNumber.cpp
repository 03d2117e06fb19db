// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeadingNumber.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// White space, then the sign; `negative` says which sign it was.
std::string_view skipToDigits(std::string_view text, bool& negative) {
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    return text;
}

} // namespace

// Reading ends at the first character that is no digit, so "12abc" gives 12 and text without
// digits gives 0.
std::int64_t leadingInteger(std::string_view text) {
    bool negative = false;
    text = skipToDigits(text, negative);
    // Counted towards the negative side, which holds one value more.
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        // For "-42" the value runs 0, -4, -42. On overflow the result sticks at the limit on the
        // sign's side, whatever digits follow.
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_sub_overflow(value, c - '0', &value))
            return negative ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
    }
    if (negative)
        return value;
    // "9223372036854775808" arrives here without overflow as the minimum, which has no positive
    // counterpart; negating it would overflow, so it becomes the maximum.
    return value == std::numeric_limits<std::int64_t>::min()
               ? std::numeric_limits<std::int64_t>::max()
               : -value;
}

int leadingInt(std::string_view text) {
    // Clamped before narrowing, so "3000000000" gives 2147483647 instead of a wrapped value.
    return static_cast<int>(std::clamp<std::int64_t>(
        leadingInteger(text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double leadingDecimal(std::string_view text) {
    bool negative = false;
    text = skipToDigits(text, negative);
    // from_chars takes a minus of its own, which would read "--5" as 5.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        return 0;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::invalid_argument)
        return 0;
    // from_chars leaves value unchanged when the number is out of range, so the exponent's sign
    // decides: "1e-999" becomes 0 and "1e999" infinity. Only the characters up to result.ptr are
    // searched, since text after the number could hold "e-" too.
    if (result.ec == std::errc::result_out_of_range) {
        const std::string_view number(text.data(), result.ptr - text.data());
        const bool tiny = number.find("e-") != std::string_view::npos ||
                          number.find("E-") != std::string_view::npos;
        value = tiny ? 0 : std::numeric_limits<double>::infinity();
    }
    // The sign was stripped before parsing and is put back here, also on infinity.
    return negative ? -value : value;
}
