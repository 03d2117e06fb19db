// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Silence trimmed off the start and end of a run's tasks: each task's range is narrowed to
// its sound before anything is written, so the rest of the run (loudness, progress, the
// sample-exact clip) works on the narrowed range as if the user had marked it.

#include "AVConvert.h"

#include <vector>

// Narrows the ranges of the tasks of 0..count-1 that `wanted` marks, `engine.jobs` at once
// (one for a merge). A task that is silent throughout, or cannot be read, keeps its range
// (and fails or converts as it would have). A stop request ends the pass early.
void trimRunSilence(AVConvert& engine, int count, const std::vector<bool>& wanted);
