// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loudness figures of a sound (EBU R128) and the loudness choices of a run: ReplayGain
// tags and normalisation. Plain values; LoudnessMeter.h measures them.

#include <cmath>
#include <limits>

// The ReplayGain 2.0 reference level.
inline constexpr double kReplayGainReferenceLufs = -18.0;

struct Loudness {
    bool measured = false;
    // Integrated loudness in LUFS; -infinity for silence.
    double integrated = -std::numeric_limits<double>::infinity();
    double range = 0;      // loudness range in LU
    double truePeak = 0;   // linear, 1 = full scale
    double samplePeak = 0; // linear

    static double decibels(double linear) {
        return linear > 0 ? 20 * std::log10(linear) : -std::numeric_limits<double>::infinity();
    }
    double truePeakDb() const { return decibels(truePeak); }
    // The gain in dB that brings this sound to the ReplayGain reference; 0 for silence,
    // which no gain brings anywhere.
    double replayGain() const {
        return std::isfinite(integrated) ? kReplayGainReferenceLufs - integrated : 0;
    }
};

// How the tasks of a run form one album for the album gain.
enum class AlbumRule {
    None,     // track gain only
    AllTasks, // every task of the run is one album
};

struct LoudnessOptions {
    // Measure the sound of every task as it is written (AVConvert::taskLoudness). Off unless
    // asked: the meter costs about a quarter of a task's processor time, which a batch
    // that keeps every core busy would pay in wall time, and a plain run reads nothing of it.
    bool meter = false;
    bool replayGain = false; // write ReplayGain tags
    AlbumRule album = AlbumRule::None;
    bool normalise = false;
    double targetLufs = -16;
    double ceilingDbtp = -1; // the output's true peak never passes it

    // Whether the sound must be measured before its output is written.
    bool measureFirst() const { return replayGain || normalise; }
};
