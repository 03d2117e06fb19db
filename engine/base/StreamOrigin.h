// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the container starts, in samples of a stream's sound: positions are movie time
// (from the container's start, as a player shows it), whatever a stream's own stamps say.

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>

// The sample at which the container starts, in samples of `rate`. When the audio stream is
// the one that starts the container, its own start time is exact.
inline std::int64_t originSample(const AVFormatContext* input, const AVStream* stream, int rate) {
    const AVRational perSample{1, rate};
    if (input->start_time == AV_NOPTS_VALUE)
        return 0;
    if (stream->start_time != AV_NOPTS_VALUE &&
        av_rescale_q(stream->start_time, stream->time_base, AV_TIME_BASE_Q) == input->start_time)
        return av_rescale_q(stream->start_time, stream->time_base, perSample);
    return av_rescale_q(input->start_time, AV_TIME_BASE_Q, perSample);
}
