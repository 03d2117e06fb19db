// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsText.h"

#include "LeadingNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

int saturatedInt(double value) {
    // NaN compares false against both limits below, so without this test it would reach the cast,
    // which is undefined for it.
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Both limits are settled before the cast, because converting a double outside int's range is
    // undefined behaviour.
    if (value <= lowest)
        return std::numeric_limits<int>::min();
    if (value >= highest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(value); // truncates toward zero
}

} // namespace

int rateFromText(std::string_view text) {
    if (text.empty())
        return 0;
    const std::size_t kbps = text.find(" kbps");
    if (kbps != std::string_view::npos) {
        if (kbps == 0)
            return 0;
        // The factor is applied while the value is still a double: 4.75 * 1000 gives 4750, where
        // truncating first would give 4000.
        return saturatedInt(leadingDecimal(text.substr(0, kbps)) * 1000);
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
        // "V" matches any text that starts with that letter, so a digit must follow directly; "V2
        // (~190 kbps)" leaves "2 (~190 kbps)" and yields 2.
        if (rest.empty() || rest[0] < '0' || rest[0] > '9')
            return -1;
        return leadingInt(rest);
    }
    return -1;
}

std::optional<FrameSize> sizeFromText(std::string_view text) {
    const std::size_t star = text.find('*');
    // For "480*320" the star is at 3 and the size is 7; "480*" has 3 + 1 == 4, its size, and is
    // turned down.
    if (star == std::string_view::npos || star == 0 || star + 1 == text.size())
        return std::nullopt;
    return FrameSize{leadingInt(text.substr(0, star)), leadingInt(text.substr(star + 1))};
}
