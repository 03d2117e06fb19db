// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipCursor.h"

#include "StreamOrigin.h"

#include <algorithm>
#include <cmath>

namespace steps {

namespace {

// Beyond this a start cannot be a position in any file (and would overflow a timestamp).
constexpr double kLatestStartSeconds = 1e12;

} // namespace

void startClip(TaskPipeline& pipeline, double start, double duration) {
    ClipCursor& clip = pipeline.samples.clip;
    clip = {};
    pipeline.samples.damage = {};
    const int outputRate = pipeline.output.encoderContext->sample_rate;
    if (!(start < kLatestStartSeconds)) {
        clip.reached = true; // nothing of the input lies in the range
        return;
    }
    // The range's end is rounded to a sample as its start is, so ranges that meet (the
    // tracks of a cue sheet) meet on the same sample: none lost or doubled between them.
    const double from = std::max(start, 0.0);
    clip.sampleLimit =
        std::isfinite(duration)
            ? std::max<std::int64_t>(std::llround((from + std::max(duration, 0.0)) * outputRate) -
                                         std::llround(from * outputRate),
                                     0)
            : INT64_MAX;
    if (start > 0) {
        AVFormatContext* input = pipeline.input.context.get();
        const std::int64_t origin = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
        // Resume at the last seek point at or before the start; samples before the
        // start are dropped by the cursor.
        av_seek_frame(input, -1, origin + static_cast<std::int64_t>(start * 1000000.0),
                      AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(pipeline.input.audioDecoder.get());
        clip.seeked = true;
        clip.startSeconds = start;
    }
    clip.reached = clip.sampleLimit == 0;
}

int samplesBeforeStart(TaskPipeline& pipeline, const AVFrame* frame) {
    ClipCursor& clip = pipeline.samples.clip;
    if (!clip.positionKnown) {
        // The frame's own rate: the header's may differ from what the decoder gives.
        clip.startSample = std::llround(clip.startSeconds * frame->sample_rate);
        const AVFormatContext* input = pipeline.input.context.get();
        const AVStream* stream = input->streams[pipeline.input.info.audioStreamIndex];
        const std::int64_t ts = frame->best_effort_timestamp;
        if (ts != AV_NOPTS_VALUE)
            clip.inputPosition =
                av_rescale_q(ts, stream->time_base, AVRational{1, frame->sample_rate}) -
                originSample(input, stream, frame->sample_rate);
        else
            clip.inputPosition = clip.seeked ? clip.startSample : 0;
        clip.positionKnown = true;
        // Sound that starts after the range's start leaves the time before it out: the
        // range ends where it ends on the movie's time line, so it holds less sound.
        const std::int64_t late = clip.inputPosition - clip.startSample;
        if (late > 0 && clip.sampleLimit != INT64_MAX) {
            const int outputRate = pipeline.output.encoderContext->sample_rate;
            const std::int64_t lost = av_rescale(late, outputRate, frame->sample_rate);
            clip.sampleLimit = std::max<std::int64_t>(clip.sampleLimit - lost, 0);
            if (clip.sampleLimit == 0) {
                clip.reached = true;
                return -1;
            }
        }
    }
    const std::int64_t frameStart = clip.inputPosition;
    clip.inputPosition += frame->nb_samples;
    if (clip.inputPosition <= clip.startSample)
        return -1;
    return static_cast<int>(std::max<std::int64_t>(clip.startSample - frameStart, 0));
}

int takeSamples(ClipCursor& clip, int count) {
    const std::int64_t room = clip.sampleLimit - clip.samplesQueued;
    if (count >= room) {
        count = static_cast<int>(std::max<std::int64_t>(room, 0));
        clip.reached = true;
    }
    clip.samplesQueued += count;
    return count;
}

} // namespace steps
