// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the loudness choices of a run mean for each task once its sound is measured: the
// normalisation gain, whether the limiter is needed, and the ReplayGain values its output
// carries.

#include "Loudness.h"

#include <functional>
#include <optional>
#include <vector>

struct ReplayGainValues {
    double trackGain = 0; // dB
    double trackPeak = 0; // linear, the highest sample (what taggers write and players read)
    std::optional<double> albumGain;
    std::optional<double> albumPeak;
};

struct TaskLoudnessPlan {
    double gain = 1.0;             // linear, applied before the encoder
    std::optional<double> ceiling; // linear; the limiter runs when set
    std::optional<ReplayGainValues> replayGain;
    // What the sound after the gain (and limiter) measures, where a measuring pass has
    // measured it or it follows from one: the encode then needs no meter of its own.
    std::optional<Loudness> output;
};

// The sample ceiling the limiter holds for a true-peak ceiling of `ceilingDbtp` in sound
// that goes to the encoder of `codecId`: lower by the overshoot that the peaks between
// samples and a lossy encoder's own error add.
double limiterHeadroomDb(int codecId);
// False for the lossless encoders, whose output holds the very samples they were given.
bool encoderAddsError(int codecId);
double limiterCeiling(double ceilingDbtp, int codecId);

// One plan per measured task. `albumLoudness` is the integrated loudness of all the tasks'
// sound together (used with AlbumRule::AllTasks). A normalised task's `measured` sound
// holds its true peak; a limited task's output is measured later (setLimitedOutput).
std::vector<TaskLoudnessPlan> planLoudness(const LoudnessOptions& options,
                                           const std::vector<Loudness>& measured,
                                           double albumLoudness, int codecId);

// What a measuring pass found of a limited task's sound after its gain and limiter: its
// output, and the ReplayGain values of its track.
void setLimitedOutput(TaskLoudnessPlan& plan, const Loudness& limited);
// Measures a limited plan through `measure` (the sound after the plan's gain and limiter)
// and keeps what it found: once at the plan's gain and, only where the limiter took more
// than a tenth of a LU off, again with the gain raised by what is missing (from the second
// raise on, as the loudness rose over the last two), three passes at most, keeping the
// gain that came closest. The plan's gain is always one that was measured.
void refineLimitedPlan(TaskLoudnessPlan& plan, const LoudnessOptions& options,
                       const std::function<Loudness(const TaskLoudnessPlan&)>& measure);
// The album peak of every plan with album values: the highest of their track peaks.
void updateAlbumPeak(std::vector<TaskLoudnessPlan>& plans);

// The ReplayGain values of a merged file, from its inputs' plans made as one album
// (AlbumRule::AllTasks): the file is one track, and its own album where `options` asks for
// album values.
std::optional<ReplayGainValues> mergedReplayGain(const LoudnessOptions& options,
                                                 const std::vector<TaskLoudnessPlan>& plans);
