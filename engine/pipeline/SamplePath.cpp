// SPDX-License-Identifier: GPL-3.0-or-later
#include "SamplePath.h"

#include "ClipCursor.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace steps {

namespace {

constexpr int kMostFramesFailed = 64;

// Damaged input can decode to samples that are not numbers, infinite or huge; LAME aborts
// the whole program on them (an assertion in its psychoacoustic model). Such samples
// become silence, and the rest stay within a bound far above full scale, so real audio,
// overs included, passes unchanged. A NaN fails every comparison, so it becomes silence
// too.
template <typename Sample> Sample keptSample(Sample sample) {
    constexpr Sample bound = 8;
    const Sample clamped = std::min(std::max(sample, -bound), bound);
    return std::abs(sample) <= std::numeric_limits<Sample>::max() ? clamped : Sample(0);
}

// In blocks of a fixed length, which the compiler turns into vector code (it does not for
// a loop of unknown length at the optimisation level of a release build).
template <typename Sample> void keepInRange(Sample* samples, std::size_t count) {
    constexpr std::size_t block = 16;
    std::size_t i = 0;
    for (; i + block <= count; i += block)
        for (std::size_t k = 0; k < block; ++k)
            samples[i + k] = keptSample(samples[i + k]);
    for (; i < count; ++i)
        samples[i] = keptSample(samples[i]);
}

bool isFloatingPoint(int format) {
    const AVSampleFormat packed = av_get_packed_sample_fmt(static_cast<AVSampleFormat>(format));
    return packed == AV_SAMPLE_FMT_FLT || packed == AV_SAMPLE_FMT_DBL;
}

// Only decoded floating-point audio can hold such samples: from integer samples the
// resampler makes finite values near full scale.
void keepSamplesInRange(const TaskPipeline& pipeline, AVFrame* frame, int count) {
    if (!isFloatingPoint(pipeline.samples.resampler.inputFormat()))
        return;
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const bool planar = av_sample_fmt_is_planar(format);
    const int planes = planar ? frame->ch_layout.nb_channels : 1;
    const std::size_t perPlane = std::size_t(count) * (planar ? 1 : frame->ch_layout.nb_channels);
    const AVSampleFormat packed = av_get_packed_sample_fmt(format);
    for (int p = 0; p < planes; ++p) {
        if (packed == AV_SAMPLE_FMT_FLT)
            keepInRange(reinterpret_cast<float*>(frame->extended_data[p]), perPlane);
        else if (packed == AV_SAMPLE_FMT_DBL)
            keepInRange(reinterpret_cast<double*>(frame->extended_data[p]), perPlane);
    }
}

// Resamples `count` input samples (null input: the resampler's delayed samples) into the
// FIFO, keeping within the clip's sample limit, then encodes whole frames.
int resampleIntoFifo(TaskPipeline& pipeline, const uint8_t** input, int count) {
    ffmpeg::Resampler& resampler = pipeline.samples.resampler;
    if (!resampler)
        return 0;
    AVFrame* out = pipeline.samples.resampledFrame.get();
    const AVCodecContext* encoder = pipeline.output.encoderContext.get();
    const int capacity = resampler.outputSamples(count);
    if (capacity < 0)
        return capacity;
    if (capacity == 0)
        return 0;
    if (!out->data[0] || out->nb_samples < capacity) {
        av_frame_unref(out);
        out->format = encoder->sample_fmt;
        out->sample_rate = encoder->sample_rate;
        av_channel_layout_copy(&out->ch_layout, &encoder->ch_layout);
        out->nb_samples = std::max(capacity, 8192);
        const int result = av_frame_get_buffer(out, 0);
        if (result < 0)
            return result;
    }
    int converted = resampler.convert(out->data, out->nb_samples, input, count);
    if (converted < 0)
        return converted;
    keepSamplesInRange(pipeline, out, converted);
    converted = takeSamples(pipeline.samples.clip, converted);
    std::uint8_t** ready = out->data;
    converted = pipeline.samples.loudness.process(out->data, converted, ready);
    // A measuring pass only wants the sound metered.
    if (pipeline.samples.measureOnly)
        return 0;
    if (converted > 0 &&
        av_audio_fifo_write(pipeline.output.fifo.get(), reinterpret_cast<void**>(ready),
                            converted) < converted)
        return AVERROR(ENOMEM);
    return pipeline.samples.chunkedEncoding ? 0 : pipeline.output.encodeWholeFrames();
}

int queueFrame(TaskPipeline& pipeline, const AVFrame* frame) {
    if (!pipeline.samples.resampler.fits(frame)) {
        // Whatever the old resampler still holds belongs before this frame.
        int result = resampleIntoFifo(pipeline, nullptr, 0);
        if (result < 0)
            return result;
        result = pipeline.samples.resampler.rebuildFor(frame);
        if (result < 0)
            return result;
    }
    const int skip = samplesBeforeStart(pipeline, frame);
    if (skip < 0)
        return 0;
    const int channels = frame->ch_layout.nb_channels;
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const int bytesPerSample = av_get_bytes_per_sample(format);
    const uint8_t* planes[AV_NUM_DATA_POINTERS] = {};
    const bool planar = av_sample_fmt_is_planar(format);
    const int planeCount = planar ? channels : 1;
    std::vector<const uint8_t*> manyPlanes; // only for more planes than a frame holds inline
    const uint8_t** input = planes;
    if (planeCount > AV_NUM_DATA_POINTERS) {
        manyPlanes.resize(planeCount);
        input = manyPlanes.data();
    }
    const int offset = skip * bytesPerSample * (planar ? 1 : channels);
    for (int p = 0; p < planeCount; ++p)
        input[p] = frame->extended_data[p] + offset;
    return resampleIntoFifo(pipeline, input, frame->nb_samples - skip);
}

} // namespace

int decodeAudioPacket(TaskPipeline& pipeline, const AVPacket* packet) {
    AVCodecContext* decoder = pipeline.input.audioDecoder.get();
    AVFrame* frame = pipeline.input.frame.get();
    DamageWatch& damage = pipeline.samples.damage;
    ClipCursor& clip = pipeline.samples.clip;
    // A seek lands anywhere in the stream: what the decoder refuses before its first frame
    // there is no damage.
    const auto failed = [&] {
        if (!clip.seeked || clip.positionKnown)
            damage.decodeFailed();
    };
    int result = avcodec_send_packet(decoder, packet);
    if (result < 0 && result != AVERROR_EOF) {
        failed();
        return 0; // an undecodable packet is skipped
    }
    const AVStream* stream = pipeline.input.context->streams[pipeline.input.info.audioStreamIndex];
    int error = 0;
    // A frame the decoder could not give does not end the packet's (or, when draining, the
    // stream's) other frames; the bound keeps a decoder that repeats an error from holding
    // the task for ever.
    for (int failures = 0; failures < kMostFramesFailed;) {
        result = avcodec_receive_frame(decoder, frame);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            break;
        if (result < 0) {
            failed();
            ++failures;
            continue;
        }
        if (!clip.reached && error == 0) {
            damage.frameDecoded(stream, frame);
            error = queueFrame(pipeline, frame);
        }
        av_frame_unref(frame);
    }
    // At the end of the input the resampler gives up the samples it still delays.
    if (!packet && !clip.reached && error == 0)
        error = resampleIntoFifo(pipeline, nullptr, 0);
    return error;
}

} // namespace steps
