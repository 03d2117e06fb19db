// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskPipeline.h"

#include "FolderCover.h"
#include "Tags.h"

// Ties one conversion's input, sample path and output together. With the input already open,
// prepareOutput() builds the encoder side and fits the resampler to it; finishOutput() empties the
// limiter into the FIFO before the output is closed. The stop flag and the pause gate are only
// referred to, so both must outlive the pipeline.
TaskPipeline::TaskPipeline(const TargetFormat& target, const std::atomic<bool>& stopRequested,
                           const PauseGate* pauseGate)
    : target(target), stopRequested(stopRequested), pauseGate(pauseGate) {}

TaskPipeline::~TaskPipeline() {
    endInput();
    endOutput();
}

int TaskPipeline::prepareOutput(const std::string& startName) {
    int result = output.prepare(target, startName, input.audioDecoder.get());
    if (result < 0)
        return result;
    // Read after prepare(), which creates the encoder context: the resampler must deliver the
    // layout, sample format and rate the encoder takes.
    const AVCodecContext* encoder = output.encoderContext.get();
    samples.resampler.setOutput(encoder->ch_layout, encoder->sample_fmt, encoder->sample_rate);
    samples.resampledFrame.reset(av_frame_alloc());
    if (!samples.resampledFrame)
        return AVERROR(ENOMEM);
    const int audioIndex = input.info.audioStreamIndex;
    const AVStream* audioStream = audioIndex >= 0 ? input.context->streams[audioIndex] : nullptr;
    // Must come before the header is written, since the tags are taken from this metadata then.
    copyTags(input.context.get(), audioStream, &output.context->metadata, output.kind);
    output.fileTags.pictures = picturesForOutput(input.context.get(), input.path, target.covers);
    return 0;
}

int TaskPipeline::finishOutput() {
    int result = 0;
    if (output.fifo && output.encoderContext) {
        // The limiter's delayed samples are the last of the sound.
        std::uint8_t** delayed = nullptr;
        // A short write becomes the error handed to finish(), which still closes the file.
        const int count = samples.loudness.flush(delayed);
        if (count > 0 && av_audio_fifo_write(output.fifo.get(), reinterpret_cast<void**>(delayed),
                                             count) < count)
            result = AVERROR(ENOMEM);
    }
    return output.finish(result);
}

void TaskPipeline::endInput() {
    samples.resampler.reset();
    input.close();
}

void TaskPipeline::endOutput() {
    output.close();
    samples.resampledFrame.reset();
}
