// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskPipeline.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

// Ties the FFmpeg objects of one conversion to its lifetime and frees them in two independent
// halves, so one input can make way for the next while the output stays open. The stop flag is
// held by reference and must outlive the pipeline.
TaskPipeline::TaskPipeline(const TargetFormat& target, const std::atomic<bool>& stopRequested)
    : target(target), stopRequested(stopRequested) {}

TaskPipeline::~TaskPipeline() {
    endInput();
    endOutput();
}

void TaskPipeline::endInput() {
    resampler.reset();
    videoDecoderContext.reset();
    audioDecoderContext.reset();
    inputContext.reset();
    decodedFrame.reset();
    inputPacket.reset();
}

void TaskPipeline::endOutput() {
    // Detached first, so that freeing outputContext below finds no I/O context in it.
    if (outputContext)
        outputContext->pb = nullptr;
    outputFile.release();
    audioFifo.reset();
    audioEncoderContext.reset();
    audioOutputStream = nullptr;
    outputContext.reset();
    outputFormat = nullptr;
    encoderFrame.reset();
    encodedPacket.reset();
    resampledFrame.reset();
}
