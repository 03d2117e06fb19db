// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsLists.h"

#include "OutputProfile.h"

#include <algorithm>
#include <array>

namespace SettingsLists {

namespace {

constexpr std::array<std::string_view, 5> mp3SampleRates{"22050 Hz", "24000 Hz", "32000 Hz",
                                                         "44100 Hz", "48000 Hz"};
constexpr std::array<std::string_view, 4> wmaSampleRates{"24000 Hz", "32000 Hz", "44100 Hz",
                                                         "48000 Hz"};
constexpr std::array<std::string_view, 10> profileBitRateList{
    "32 kbps",  "48 kbps",  "64 kbps",  "80 kbps",  "96 kbps",
    "128 kbps", "160 kbps", "192 kbps", "256 kbps", "320 kbps"};
constexpr std::array<std::string_view, 2> channelList{"1 Channel Mono", "2 Channel Stereo"};

constexpr std::array<std::string_view, 4> ruleSampleRates{"44100 Hz", "48000 Hz", "22050 Hz",
                                                          "32000 Hz"};
constexpr std::array<std::string_view, 7> ruleBitRates{
    "64 kbps", "96 kbps", "128 kbps", "160 kbps", "192 kbps", "256 kbps", "320 kbps"};

constexpr EncoderLists mp3AndWmaLists{ruleSampleRates, ruleBitRates, channelList, 0, 4, 1};

struct EncoderRow {
    std::string_view encoder;
    const EncoderLists* lists;
};

constexpr std::array<EncoderRow, 3> encoderRows{{
    {"MP3", &mp3AndWmaLists},
    {"WMA7", &mp3AndWmaLists},
    {"WMA8", &mp3AndWmaLists},
}};

bool knownProfile(int profileId) {
    return profileById(profileId) != nullptr;
}

} // namespace

std::span<const std::string_view> profileSampleRates(int profileId) {
    if (profileId == kProfileMp3)
        return mp3SampleRates;
    if (profileId == kProfileWma)
        return wmaSampleRates;
    return {};
}

std::span<const std::string_view> profileBitRates(int profileId) {
    if (!knownProfile(profileId))
        return {};
    return profileBitRateList;
}

std::span<const std::string_view> profileChannels(int profileId) {
    if (!knownProfile(profileId))
        return {};
    return channelList;
}

const EncoderLists* encoderLists(std::string_view encoder) {
    for (const EncoderRow& row : encoderRows)
        if (row.encoder == encoder)
            return row.lists;
    return nullptr;
}

std::optional<std::string_view> offered(std::span<const std::string_view> items,
                                        std::string_view text) {
    const auto found = std::find(items.begin(), items.end(), text);
    if (found == items.end())
        return std::nullopt;
    return *found;
}

} // namespace SettingsLists
