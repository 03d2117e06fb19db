// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sample path: decoding audio packets, resampling to the target format, queueing the
// clip's samples in the FIFO and encoding them, and the read loop that drives it.

#include "InputSteps.h"
#include "TaskPipeline.h"

namespace steps {

// Decodes one packet of the audio stream (null: drain the decoder and the resampler)
// and queues its audio; encodes every whole frame. A packet that cannot be decoded is
// skipped. Returns 0 or the error that ends the task (resampling or writing failed).
int decodeAudioPacket(TaskPipeline& pipeline, const AVPacket* packet);

// True for a read result that means the input cannot be read further (an I/O error),
// as against its end or damaged data at its end.
bool isReadFailure(int result);

// Reads the input until it ends, the clip end is reached or a stop is requested,
// feeding audio packets through decodeAudioPacket; `progress` is called after every
// audio packet. Stops at the first error and returns it (0 when there was none).
template <typename Progress> int readInput(TaskPipeline& pipeline, Progress progress) {
    AVPacket* packet = pipeline.inputPacket.get();
    while (!pipeline.stopped() && !pipeline.clip.reached) {
        const int read = readNextPacket(pipeline);
        if (read < 0) {
            if (isReadFailure(read))
                return read;
            return pipeline.stopped() ? 0 : decodeAudioPacket(pipeline, nullptr);
        }
        int result = 0;
        if (packet->stream_index == pipeline.input.audioStreamIndex) {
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
