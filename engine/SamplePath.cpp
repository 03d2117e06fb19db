// SPDX-License-Identifier: GPL-3.0-or-later
#include "SamplePath.h"

#include "ClipCursor.h"
#include "OutputSteps.h"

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

int makeResampler(TaskPipeline& pipeline, const AVFrame* frame) {
    const AVCodecContext* encoder = pipeline.audioEncoderContext.get();
    AVChannelLayout inputLayout{};
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inputLayout, frame->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&inputLayout, &frame->ch_layout);
    AVChannelLayout outputLayout{};
    av_channel_layout_copy(&outputLayout, &encoder->ch_layout);
    SwrContext* resampler = nullptr;
    int result = swr_alloc_set_opts2(
        &resampler, &outputLayout, encoder->sample_fmt, encoder->sample_rate, &inputLayout,
        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    pipeline.resampleContext.reset(resampler);
    if (result >= 0)
        result = swr_init(resampler);
    av_channel_layout_uninit(&pipeline.resamplerInputLayout);
    av_channel_layout_copy(&pipeline.resamplerInputLayout, &frame->ch_layout);
    av_channel_layout_uninit(&inputLayout);
    av_channel_layout_uninit(&outputLayout);
    pipeline.resamplerInputRate = frame->sample_rate;
    pipeline.resamplerInputFormat = frame->format;
    if (result < 0)
        pipeline.resampleContext.reset();
    return result;
}

bool resamplerFits(const TaskPipeline& pipeline, const AVFrame* frame) {
    return pipeline.resampleContext && pipeline.resamplerInputRate == frame->sample_rate &&
           pipeline.resamplerInputFormat == frame->format &&
           av_channel_layout_compare(&pipeline.resamplerInputLayout, &frame->ch_layout) == 0;
}

// Damaged input can decode to samples that are not numbers, infinite or huge; LAME aborts
// the whole program on them (an assertion in its psychoacoustic model). Such samples
// become silence, and the rest stay within a bound far above full scale, so real audio,
// overs included, passes unchanged. Written without branches, so the compiler can do it
// several samples at a time; a NaN fails every comparison and so becomes silence too.
template <typename Sample> void keepInRange(Sample* samples, std::size_t count) {
    constexpr Sample bound = 8;
    constexpr Sample largest = std::numeric_limits<Sample>::max();
    for (std::size_t i = 0; i < count; ++i) {
        const Sample sample = samples[i];
        const Sample magnitude = sample < 0 ? -sample : sample;
        Sample clamped = sample > bound ? bound : sample;
        clamped = clamped < -bound ? -bound : clamped;
        samples[i] = magnitude <= largest ? clamped : Sample(0);
    }
}

bool isFloatingPoint(int format) {
    const AVSampleFormat packed = av_get_packed_sample_fmt(static_cast<AVSampleFormat>(format));
    return packed == AV_SAMPLE_FMT_FLT || packed == AV_SAMPLE_FMT_DBL;
}

// Only decoded floating-point audio can hold such samples: from integer samples the
// resampler makes finite values near full scale.
void keepSamplesInRange(const TaskPipeline& pipeline, AVFrame* frame, int count) {
    if (!isFloatingPoint(pipeline.resamplerInputFormat))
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
    SwrContext* resampler = pipeline.resampleContext.get();
    if (!resampler)
        return 0;
    AVFrame* out = pipeline.resampledFrame.get();
    const AVCodecContext* encoder = pipeline.audioEncoderContext.get();
    const int capacity = swr_get_out_samples(resampler, count);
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
    int converted = swr_convert(resampler, out->data, out->nb_samples, input, count);
    if (converted < 0)
        return converted;
    keepSamplesInRange(pipeline, out, converted);
    converted = takeSamples(pipeline.clip, converted);
    std::uint8_t** ready = out->data;
    converted = pipeline.loudness.process(out->data, converted, ready);
    // A measuring pass only wants the sound metered.
    if (pipeline.measureOnly)
        return 0;
    if (converted > 0 && av_audio_fifo_write(pipeline.audioFifo.get(),
                                             reinterpret_cast<void**>(ready),
                                             converted) < converted)
        return AVERROR(ENOMEM);
    return encodeWholeFrames(pipeline);
}

int queueFrame(TaskPipeline& pipeline, const AVFrame* frame) {
    if (!resamplerFits(pipeline, frame)) {
        // Whatever the old resampler still holds belongs before this frame.
        int result = resampleIntoFifo(pipeline, nullptr, 0);
        if (result < 0)
            return result;
        result = makeResampler(pipeline, frame);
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
    AVCodecContext* decoder = pipeline.audioDecoderContext.get();
    AVFrame* frame = pipeline.decodedFrame.get();
    int result = avcodec_send_packet(decoder, packet);
    pipeline.lastResult = result;
    if (result < 0 && result != AVERROR_EOF)
        return 0; // an undecodable packet is skipped
    int error = 0;
    while ((result = avcodec_receive_frame(decoder, frame)) >= 0) {
        if (!pipeline.clip.reached && error == 0)
            error = queueFrame(pipeline, frame);
        av_frame_unref(frame);
    }
    // At the end of the input the resampler gives up the samples it still delays.
    if (!packet && !pipeline.clip.reached && error == 0)
        error = resampleIntoFifo(pipeline, nullptr, 0);
    return error;
}


} // namespace steps
