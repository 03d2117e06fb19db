// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two output profiles: MP3 and WMA, audio only.

#include <span>
#include <string>
#include <string_view>

inline constexpr int kProfileMp3 = 90106;
inline constexpr int kProfileWma = 90110;

struct OutputProfile {
    int profileId;
    int selectorPosition;          // position in the main window's profile selector
    std::string_view selectorText; // also the task list's "Output format" text
    std::string_view extension;
    std::string_view formatPresetText;          // shown by the settings dialog
    std::span<const std::string_view> encoders; // encoder texts offered
    std::string_view selectionEncoder;          // encoder set when the profile is selected
    int audioBitRate;
    int sampleRate;
    int channels;
};

// Both profiles in selector order.
std::span<const OutputProfile> outputProfiles();
// nullptr when the identifier or position names no profile.
const OutputProfile* profileById(int profileId);
const OutputProfile* profileAtPosition(int position);

// The text between the last "*" and the next ")": ".mp3" for "MP3-MPEG Layer-3
// Audio(*.mp3)". Empty when there is no "*"; runs to the end when no ")" follows.
std::string extensionFromSelectorText(std::string_view selectorText);
