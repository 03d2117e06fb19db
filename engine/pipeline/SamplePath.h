// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sample path: decoding audio packets, resampling to the target format, queueing the
// clip's samples in the FIFO and encoding them, and the read loop that drives it.

#include "TaskPipeline.h"

namespace steps {

// Decodes one packet of the audio stream (null: drain the decoder and the resampler)
// and queues its audio; encodes every whole frame. A packet that cannot be decoded is
// skipped, and the damage watch told. Returns 0 or the error that ends the task (resampling or
// writing failed).
int decodeAudioPacket(TaskPipeline& pipeline, const AVPacket* packet);

// Reads the input until it ends, the clip end is reached or a stop is requested,
// feeding audio packets through decodeAudioPacket; `progress` is called after every
// audio packet, and a paused run holds before each packet. The input ends at its end or
// where the demuxer gives up on damaged data (what was read until then is kept, as ffmpeg
// keeps it, and the damage watch is told); the clip then counts as reached. Stops at the
// first error and returns it (0 when there was none): a failed read of the system
// (TaskInput::systemReadFailed), or a failure to resample or write.
template <typename Progress> int readInput(TaskPipeline& pipeline, Progress progress) {
    AVPacket* packet = pipeline.input.packet.get();
    while (!pipeline.stopped() && !pipeline.samples.clip.reached) {
        pipeline.holdWhilePaused();
        if (pipeline.stopped())
            break;
        const int read = pipeline.input.readPacket();
        if (read < 0) {
            if (pipeline.input.systemReadFailed())
                return pipeline.input.context->pb->error;
            if (pipeline.stopped())
                return 0;
            if (read != AVERROR_EOF)
                pipeline.samples.damage.readFailed();
            const int result = decodeAudioPacket(pipeline, nullptr);
            pipeline.samples.clip.reached = true;
            return result;
        }
        int result = 0;
        if (packet->stream_index == pipeline.input.info.audioStreamIndex) {
            result = decodeAudioPacket(pipeline, packet);
            progress();
        }
        av_packet_unref(packet);
        if (result < 0)
            return result;
    }
    return 0;
}

} // namespace steps
