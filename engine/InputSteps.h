// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input seam: opening a media file, choosing its streams, reading its packets.
// Every function returns 0 or a negative AVERROR / engine error code.

#include "TaskPipeline.h"

#include <stop_token>

namespace steps {

// Opens `name`, reads its stream information, chooses the last video and the last audio
// stream and opens their decoders; fills pipeline.input. `probeCode` gets the probe's
// result code for the stage reached (kProbeOk on success). `stop` ends a blocking open or
// read of the file.
int openInput(TaskPipeline& pipeline, const std::string& name, int& probeCode,
              std::stop_token stop = {});

// As openInput for a task: also fails when there is no decodable audio, and allocates
// the read buffers.
int openTaskInput(TaskPipeline& pipeline, const std::string& name);

// 0, AVERROR_EOF at the end of the input, or the read error.
int readNextPacket(TaskPipeline& pipeline);

} // namespace steps
