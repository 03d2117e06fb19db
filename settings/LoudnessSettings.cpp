// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoudnessSettings.h"

#include <charconv>
#include <cstdio>

namespace {

// Turns the loudness choices into two text entries of the settings file and back. Reading starts
// from a default LoudnessOptions and changes it only for text it recognises. Writing spells a
// choice not made as "off", which the reader treats like any other unrecognised text.
constexpr char kSection[] = "Loudness";
constexpr char kReplayGainKey[] = "ReplayGain";
constexpr char kNormaliseKey[] = "Normalise";

} // namespace

LoudnessOptions readLoudnessSettings(const IniFile& file) {
    LoudnessOptions options;
    const std::optional<std::string> replayGain = file.value(kSection, kReplayGainKey);
    // A missing entry compares unequal to both words, so it needs no check of its own before the
    // dereference below.
    if (replayGain == "track" || replayGain == "album") {
        options.replayGain = true;
        options.album = *replayGain == "album" ? AlbumRule::AllTasks : AlbumRule::None;
    }
    if (const std::optional<std::string> target = file.value(kSection, kNormaliseKey)) {
        double value = 0;
        const char* end = target->data() + target->size();
        const auto [stop, error] = std::from_chars(target->data(), end, value);
        // The whole text must be one number in range: "-16" is taken, "-16 LUFS" stops early and
        // "-80" is too low. NaN fails both comparisons.
        if (!target->empty() && error == std::errc() && stop == end && value >= -70 && value <= 0) {
            options.normalise = true;
            options.targetLufs = value;
        }
    }
    return options;
}

bool writeLoudnessSettings(const IniFile& file, const LoudnessOptions& options) {
    const char* replayGain = !options.replayGain                    ? "off"
                             : options.album == AlbumRule::AllTasks ? "album"
                                                                    : "track";
    char target[32] = "off";
    if (options.normalise)
        std::snprintf(target, sizeof target, "%g", options.targetLufs);
    return file.setValue(kSection, kReplayGainKey, replayGain) &&
           file.setValue(kSection, kNormaliseKey, target);
}
