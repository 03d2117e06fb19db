// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputProfile.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 1> mp3Encoders{"MP3"};
constexpr std::array<std::string_view, 2> wmaEncoders{"WMA7", "WMA8"};

constexpr std::array<OutputProfile, 2> profiles{{
    {kProfileMp3, 0, "MP3-MPEG Layer-3 Audio(*.mp3)", ".mp3", "MP3 - MPEG Layer-3 Audio(*.MP3)",
     mp3Encoders, "MP3", 128000, 44100, 2, "128 kbps", "44100 Hz", "2 Channel Stereo", "mp3"},
    {kProfileWma, 1, "WMA-Windows Media Audio(*.wma)", ".wma", "WMA -Windows Media Audio(*.wma)",
     wmaEncoders, "WMA8", 128000, 44100, 2, "128 kbps", "44100 Hz", "2 Channel Stereo", "wma"},
}};

} // namespace

std::span<const OutputProfile> outputProfiles() {
    return profiles;
}

const OutputProfile* profileById(int profileId) {
    for (const OutputProfile& profile : profiles) {
        if (profile.profileId == profileId)
            return &profile;
    }
    return nullptr;
}

const OutputProfile* profileAtPosition(int position) {
    for (const OutputProfile& profile : profiles) {
        if (profile.selectorPosition == position)
            return &profile;
    }
    return nullptr;
}

const OutputProfile* profileByCommandName(std::string_view name) {
    for (const OutputProfile& profile : profiles) {
        if (profile.commandName == name)
            return &profile;
    }
    return nullptr;
}

std::string extensionFromSelectorText(std::string_view selectorText) {
    const std::size_t star = selectorText.rfind('*');
    if (star == std::string_view::npos)
        return {};
    const std::string_view rest = selectorText.substr(star + 1);
    return std::string(rest.substr(0, rest.find(')')));
}
