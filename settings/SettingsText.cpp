// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::string_view skipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    return text.substr(i);
}

int saturatedInt(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (value <= lowest)
        return std::numeric_limits<int>::min();
    if (value >= highest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(value); // truncates toward zero
}

} // namespace

int leadingInt(std::string_view text) {
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

double leadingDouble(std::string_view text) {
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no sign of its own and ignores the C locale's decimal point.
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::invalid_argument)
        return 0;
    if (result.ec == std::errc::result_out_of_range) {
        const std::string_view number(text.data(), result.ptr - text.data());
        const bool tiny = number.find("e-") != std::string_view::npos ||
                          number.find("E-") != std::string_view::npos;
        value = tiny ? 0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

int rateFromText(std::string_view text) {
    if (text.empty())
        return 0;
    const std::size_t kbps = text.find(" kbps");
    if (kbps != std::string_view::npos) {
        if (kbps == 0)
            return 0;
        return saturatedInt(leadingDouble(text.substr(0, kbps)) * 1000);
    }
    const std::size_t hz = text.find(" Hz");
    if (hz == std::string_view::npos || hz == 0)
        return 0;
    return leadingInt(text.substr(0, hz));
}

std::optional<int> channelsFromText(std::string_view text) {
    if (text == "1 Channel Mono")
        return 1;
    if (text == "2 Channel Stereo")
        return 2;
    if (text == "5.1 Channel")
        return 6;
    if (text == "Same as source")
        return 0;
    return std::nullopt;
}

int qualityFromText(std::string_view text) {
    for (std::string_view prefix : {"V", "Quality ", "Level "}) {
        if (!text.starts_with(prefix))
            continue;
        const std::string_view rest = text.substr(prefix.size());
        if (rest.empty() || rest[0] < '0' || rest[0] > '9')
            return -1;
        return leadingInt(rest);
    }
    return -1;
}

std::optional<FrameSize> sizeFromText(std::string_view text) {
    const std::size_t star = text.find('*');
    if (star == std::string_view::npos || star == 0 || star + 1 == text.size())
        return std::nullopt;
    return FrameSize{leadingInt(text.substr(0, star)), leadingInt(text.substr(star + 1))};
}
