// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One long input on several cores: its sound is cut into chunks on the encoder's frame
// grid, each chunk is encoded by an encoder of its own on its own thread, and the encoded
// frames are joined, in order, into the task's one output.

#include "SplitPlan.h"
#include "TaskPipeline.h"

#include <functional>

namespace steps {

// Reads the input as readInput does, encoding its sound on `instances` encoder threads at
// once (the calling thread reads and joins; it encodes only where no thread could be
// started) and writing the joined frames to the output; `progress`
// is called after every audio packet. When it returns every frame is written and the
// pipeline's own encoder is gone, so finishOutput only writes the trailer and closes the
// file. 0 or the first error.
int readInputInChunks(TaskPipeline& pipeline, int instances, double taskSeconds,
                      const std::function<void()>& progress);

// The chunk layout readInputInChunks uses for the pipeline's encoder.
SplitLayout splitLayoutOf(const TaskPipeline& pipeline, double taskSeconds, int instances);

} // namespace steps
