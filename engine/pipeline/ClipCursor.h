// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clip seam: where a task's range starts and ends in the samples of its input.
// Positions start from the real timestamps of the first decoded frame and then count
// samples, so a clip is exact to the sample whatever the seek lands on.

#include "TaskPipeline.h"

namespace steps {

// Prepares the clip cursor of the open input: seeks to `start` seconds of movie time
// (counted from the container's start, as a player shows it) and limits the output to
// `duration` seconds (kClipToEnd: no limit).
void startClip(TaskPipeline& pipeline, double start, double duration);

// Moves the cursor over a decoded frame; returns how many of its samples lie before the
// clip start, or -1 when all of them do.
int samplesBeforeStart(TaskPipeline& pipeline, const AVFrame* frame);

// Trims `count` resampled samples to what the clip may still take and counts them;
// marks the clip end reached when that is all.
int takeSamples(ClipCursor& clip, int count);

} // namespace steps
