// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output profiles, all audio only.

#include <span>
#include <string>
#include <string_view>

inline constexpr int kProfileMp3 = 90106;
inline constexpr int kProfileWma = 90110;
inline constexpr int kProfileAac = 90111;
inline constexpr int kProfileOpus = 90112;
inline constexpr int kProfileVorbis = 90113;
inline constexpr int kProfileFlac = 90114;
inline constexpr int kProfileWav = 90115;
inline constexpr int kProfileCopy = 90116;

struct OutputProfile {
    int profileId;
    int selectorPosition;          // position in the main window's profile selector
    std::string_view selectorText; // also the task list's "Output format" text
    std::string_view extension;
    std::string_view formatPresetText;          // shown by the settings dialog
    std::span<const std::string_view> encoders; // encoder texts offered
    std::string_view selectionEncoder;          // encoder set when the profile is selected
    // The record's values on selection, and the dialog's texts that give them.
    int audioBitRate;
    int sampleRate; // 0: the source's
    int channels;   // 0: the source's
    int quality;    // VBR level, Vorbis quality, FLAC compression level; -1: a bit rate
    std::string_view defaultBitRate;
    std::string_view defaultSampleRate;
    std::string_view defaultChannel;
    std::string_view commandName; // sorvanta-cli's name for it (-p)
};

// Every profile in selector order.
std::span<const OutputProfile> outputProfiles();
// nullptr when the identifier or position names no profile.
const OutputProfile* profileById(int profileId);
const OutputProfile* profileAtPosition(int position);
const OutputProfile* profileByCommandName(std::string_view name);

// The text between the last "*" and the next ")": ".mp3" for "MP3-MPEG Layer-3
// Audio(*.mp3)". Empty when there is no "*"; runs to the end when no ")" follows.
std::string extensionFromSelectorText(std::string_view selectorText);
