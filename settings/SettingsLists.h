// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the settings dialog offers: the lists each profile fills at initialisation,
// the lists the encoder rule puts in their place, and the profile's default picks.
// Plain C++, no Qt.

#include <span>
#include <string_view>

namespace SettingsLists {

// The lists a profile fills before the dialog is shown; empty spans for an identifier
// that names no profile.
std::span<const std::string_view> profileSampleRates(int profileId);
std::span<const std::string_view> profileBitRates(int profileId);
std::span<const std::string_view> profileChannels(int profileId);

// True for the encoders whose choice refills Sample Rate, Bit Rate and Channel.
bool encoderRuleApplies(std::string_view encoder);
std::span<const std::string_view> ruleSampleRates();
std::span<const std::string_view> ruleBitRates();
std::span<const std::string_view> ruleChannels();
// What the rule selects when the dialog holds no text that its lists offer.
inline constexpr int ruleSampleRateIndex = 0; // "44100 Hz"
inline constexpr int ruleBitRateIndex = 4;    // "192 kbps"
inline constexpr int ruleChannelIndex = 1;    // "2 Channel Stereo"

// The picks of a profile without remembered choices (also what Default restores).
inline constexpr std::string_view defaultBitRate = "128 kbps";
inline constexpr std::string_view defaultChannel = "2 Channel Stereo";
inline constexpr std::string_view defaultSampleRate = "44100 Hz";

} // namespace SettingsLists
