// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output seam: container, encoder and stream from the target parameters, the output
// file, writing encoded packets and finishing or discarding the file. Every function
// returns 0 or a negative AVERROR / engine error code.

#include "TaskPipeline.h"

namespace steps {

// Sets up container, encoder, stream and FIFO for `startName` from the target format and
// the open input; copies the input's tags. No file is created yet.
int prepareOutput(TaskPipeline& pipeline, const std::string& startName);
// Creates the output file under the first free name and writes the header.
int createOutputFile(TaskPipeline& pipeline, const std::string& startName, std::string& finalName);
// Creates the output under a hidden provisional name (OutputFile::createProvisional) and
// writes the header; the caller gives the file its real name once it is finished.
int createProvisionalOutputFile(TaskPipeline& pipeline, const std::string& startName);
// Encodes every whole encoder frame the FIFO holds.
int encodeWholeFrames(TaskPipeline& pipeline);
// Encodes what the FIFO holds (whole frames, then one short last frame), drains the
// encoder, writes the trailer and closes the file.
int finishOutput(TaskPipeline& pipeline);
// Closes the output file and deletes it: a failed task leaves nothing behind.
void discardOutput(TaskPipeline& pipeline);

} // namespace steps
