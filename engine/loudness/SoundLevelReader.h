// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The block levels of a stretch of a file's sound, read by a fast decode pass of its best
// audio stream: what splitting at silences and trimming them read when no waveform has
// read the sound already. Plain C++ on FFmpeg.

#include "SilenceFinder.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <string>

struct LevelRange {
    double from = 0;          // seconds of movie time
    std::optional<double> to; // none: to the end of the sound
    int threads = 0;          // the decoder's; 0: as many as it can use
};

// Called after each decoded frame with the levels so far; true ends the read there.
using LevelsEnough = std::function<bool(const SoundLevels&)>;

// The levels of `range` of `path`; none when the file cannot be opened or has no sound.
std::optional<SoundLevels> readSoundLevels(const std::string& path, const LevelRange& range,
                                           std::stop_token stop = {},
                                           const LevelsEnough& enough = {});

// The length of the sound as the file's header gives it, in seconds; none when unknown.
std::optional<double> headerSeconds(const std::string& path);

// `range` of `path` without the silence at its start and at its end (kept: the margin),
// found by reading forward from its start until the sound begins and backward from its
// end in growing stretches; none when it cannot be read, is silent throughout or a stop
// came. Where the sound goes on to the range's end, that end is kept as it is.
std::optional<LevelRange> trimmedRange(const std::string& path, const LevelRange& range,
                                       double thresholdDb = kSilenceThresholdDb,
                                       double marginSeconds = kSilenceMarginSeconds,
                                       const std::function<bool()>& stopped = {});
