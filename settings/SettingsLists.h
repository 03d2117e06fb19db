// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the settings dialog offers: the lists each profile fills at initialisation,
// and the lists the encoder rule puts in their place once the dialog shows. The
// command-line companion accepts exactly what these lists offer. Plain C++, no Qt.

#include <optional>
#include <span>
#include <string_view>

namespace SettingsLists {

// The lists a profile fills before the dialog is shown; empty spans for an identifier
// that names no profile.
std::span<const std::string_view> profileSampleRates(int profileId);
std::span<const std::string_view> profileBitRates(int profileId);
std::span<const std::string_view> profileChannels(int profileId);

// What the encoder rule shows for one encoder: the three lists, and what it selects
// when the dialog holds no text that a list offers.
struct EncoderLists {
    std::span<const std::string_view> sampleRates;
    std::span<const std::string_view> bitRates; // bit rates or quality levels
    std::span<const std::string_view> channels;
    int sampleRateIndex;
    int bitRateIndex;
    int channelIndex;
};

// The lists of `encoder`; none for an encoder text the rule does not know.
const EncoderLists* encoderLists(std::string_view encoder);

// The item of `items` that equals `text`; none when the list does not offer it.
std::optional<std::string_view> offered(std::span<const std::string_view> items,
                                        std::string_view text);

} // namespace SettingsLists
