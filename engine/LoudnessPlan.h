// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the loudness choices of a run mean for each task once its sound is measured: the
// normalisation gain, whether the limiter is needed, and the ReplayGain values its output
// carries.

#include "Loudness.h"

#include <optional>
#include <vector>

struct ReplayGainValues {
    double trackGain = 0; // dB
    double trackPeak = 0; // linear
    std::optional<double> albumGain;
    std::optional<double> albumPeak;
};

struct TaskLoudnessPlan {
    double gain = 1.0;             // linear, applied before the encoder
    std::optional<double> ceiling; // linear; the limiter runs when set
    std::optional<ReplayGainValues> replayGain;
};

// The sample ceiling the limiter holds for a true-peak ceiling of `ceilingDbtp` in sound
// that goes to the encoder of `codecId`: lower by the overshoot that the peaks between
// samples and a lossy encoder's own error add.
double limiterHeadroomDb(int codecId);
// False for the lossless encoders, whose output holds the very samples they were given.
bool encoderAddsError(int codecId);
double limiterCeiling(double ceilingDbtp, int codecId);

// One plan per measured task. `albumLoudness` is the integrated loudness of all the tasks'
// sound together (used with AlbumRule::AllTasks).
std::vector<TaskLoudnessPlan> planLoudness(const LoudnessOptions& options,
                                           const std::vector<Loudness>& measured,
                                           double albumLoudness, int codecId);

// The ReplayGain values of a merged file, from its inputs' plans made as one album
// (AlbumRule::AllTasks): the file is one track, and its own album where `options` asks for
// album values.
std::optional<ReplayGainValues> mergedReplayGain(const LoudnessOptions& options,
                                                 const std::vector<TaskLoudnessPlan>& plans);
