// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loudness side of a Convert run: the measuring pass that runs before any output is
// written when ReplayGain tags or normalisation need the sound's loudness, and the set-up
// of each task's loudness stage from its plan.

#include "AVConvert.h"
#include "LoudnessPlan.h"
#include "TaskPipeline.h"

// Measures the tasks of 0..count-1 that `measured` marks as the run will encode them
// (their range, the target's channels and rate), decoding only, `engine.jobs` tasks at
// once, with `options` (the run's loudness choices); returns one plan per task. A task not
// measured, or one that cannot be, gets a plan that leaves its sound unchanged. A stop
// request ends the pass early. engine.measuringPercent follows the pass.
std::vector<TaskLoudnessPlan> measureRun(AVConvert& engine, int count,
                                         const std::vector<bool>& measured,
                                         const LoudnessOptions& options, const InputNeeds& needs);

namespace steps {

// After prepareOutput: the plan's ReplayGain tags go into the output's tags and the
// loudness stage starts with its gain and limiter and a meter measuring as `metering`
// says; without a meter, only where the plan changes the sound.
void startLoudness(TaskPipeline& pipeline, const TaskLoudnessPlan& plan, Metering metering);
// What the encode of a task with this plan meters: everything where the run asks for its
// loudness (`meterAsked`) or the plan changes the sound without knowing the result;
// nothing where the measuring pass already knows it or the sound is left as it is.
Metering encodeMetering(const TaskLoudnessPlan& plan, bool meterAsked);

} // namespace steps
