// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Silent stretches of a recording and the parts between them, from the levels of its short
// blocks. Parts leave the silences out but for a little margin of each, as a concert or a
// radio show is cut into pieces: from the end of one silence to the start of the next; the
// silence before the first part and after the last is no part.

#include <cstddef>
#include <optional>
#include <vector>

// The level of every block of `blockSeconds` from `start` on: its RMS over all channels, in
// dB against full scale (a full-scale sine is -3 dB); -inf for digital silence.
struct SoundLevels {
    double start = 0; // seconds, of the first block
    double blockSeconds = 0.01;
    std::vector<float> db;

    bool empty() const { return db.empty(); }
    double end() const { return start + static_cast<double>(db.size()) * blockSeconds; }
    double timeOf(std::size_t block) const {
        return start + static_cast<double>(block) * blockSeconds;
    }
};

inline constexpr double kSilenceThresholdDb = -50;
inline constexpr double kSilenceMinimumSeconds = 2;
// What a part keeps of the silence on each side; never more than half of a silence.
inline constexpr double kSilenceMarginSeconds = 0.25;

struct SilenceRule {
    double thresholdDb = kSilenceThresholdDb; // a block at or below it is silent
    double minimumSeconds = kSilenceMinimumSeconds;
    double marginSeconds = kSilenceMarginSeconds;
};

struct TimeStretch {
    double start = 0;
    double end = 0;

    double seconds() const { return end - start; }
    double middle() const { return (start + end) / 2; }
};

struct SilenceSplit {
    // Every silence of at least the minimum length, in order; one that begins at the start
    // of the levels or ends at their end is leading or trailing.
    std::vector<TimeStretch> silences;
    // The parts of the sound; empty when it is silent throughout.
    std::vector<TimeStretch> parts;
};

SilenceSplit findSilences(const SoundLevels& levels, const SilenceRule& rule = {});

// The sound between `cuts` (silences the user kept or moved, in any order) within
// `whole`, each with the rule's margin of its silences: what the parts become once the
// user has dropped or moved some. A cut of no length splits there without a gap.
std::vector<TimeStretch> partsBetween(const TimeStretch& whole, std::vector<TimeStretch> cuts,
                                      double marginSeconds = kSilenceMarginSeconds);

// From the start of the first block above the threshold to the end of the last; none when
// every block is silent.
std::optional<TimeStretch> soundOf(const SoundLevels& levels,
                                   double thresholdDb = kSilenceThresholdDb);

// The sound of `levels` without the silence at its start and end (of any length, keeping
// the margin); the whole of the levels when all of it is silent or none of its edges is.
TimeStretch soundWithin(const SoundLevels& levels, double thresholdDb = kSilenceThresholdDb,
                        double marginSeconds = kSilenceMarginSeconds);
