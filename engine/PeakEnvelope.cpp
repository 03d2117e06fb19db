// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeakEnvelope.h"

#include "Decoder.h"
#include "LocalFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Envelopes are gathered at a fine time step first and spread over the columns at the end,
// so a header duration that is a little off never squeezes or cuts the picture.
constexpr int kFineBucketsPerColumnTarget = 8;
constexpr double kShortestBucketSeconds = 0.002;
constexpr double kUnknownLengthBucketSeconds = 0.05;

struct Buckets {
    std::int64_t samplesPerBucket = 1;
    std::int64_t samplesInBucket = 0;
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    std::vector<float> lows;
    std::vector<float> highs;
    std::int64_t samples = 0;

    // One instant: the extremes of its channels.
    void add(float instantLow, float instantHigh) {
        low = std::min(low, instantLow);
        high = std::max(high, instantHigh);
        ++samples;
        if (++samplesInBucket == samplesPerBucket)
            close();
    }
    void close() {
        if (samplesInBucket == 0)
            return;
        lows.push_back(low);
        highs.push_back(high);
        samplesInBucket = 0;
        low = std::numeric_limits<float>::max();
        high = std::numeric_limits<float>::lowest();
    }
};

template <typename T> float fullScale(T value) {
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return (float(value) - 128.0f) / 128.0f;
    else if constexpr (std::is_floating_point_v<T>)
        return float(value);
    else
        return float(double(value) / double(std::numeric_limits<T>::max()));
}

template <typename T> void addSamples(const AVFrame* frame, bool planar, Buckets& buckets) {
    const int channels = std::max(frame->ch_layout.nb_channels, 1);
    for (int i = 0; i < frame->nb_samples; ++i) {
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        for (int c = 0; c < channels; ++c) {
            const T* data = planar ? reinterpret_cast<const T*>(frame->extended_data[c]) + i
                                   : reinterpret_cast<const T*>(frame->extended_data[0]) +
                                         std::size_t(i) * channels + c;
            const float v = fullScale(*data);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        buckets.add(low, high);
    }
}

void addFrame(const AVFrame* frame, Buckets& buckets) {
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const bool planar = av_sample_fmt_is_planar(format);
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
        return addSamples<std::uint8_t>(frame, planar, buckets);
    case AV_SAMPLE_FMT_S16:
        return addSamples<std::int16_t>(frame, planar, buckets);
    case AV_SAMPLE_FMT_S32:
        return addSamples<std::int32_t>(frame, planar, buckets);
    case AV_SAMPLE_FMT_S64:
        return addSamples<std::int64_t>(frame, planar, buckets);
    case AV_SAMPLE_FMT_FLT:
        return addSamples<float>(frame, planar, buckets);
    case AV_SAMPLE_FMT_DBL:
        return addSamples<double>(frame, planar, buckets);
    default:
        return;
    }
}

// Every frame the decoder has ready; false on a decoding error other than "needs more".
bool receiveFrames(AVCodecContext* decoder, AVFrame* frame, Buckets& buckets) {
    for (;;) {
        const int result = avcodec_receive_frame(decoder, frame);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        addFrame(frame, buckets);
        av_frame_unref(frame);
    }
}

PeakEnvelope spread(const Buckets& buckets, int columns, int sampleRate) {
    PeakEnvelope envelope;
    const std::size_t fine = buckets.lows.size();
    if (fine == 0 || columns <= 0)
        return envelope;
    envelope.seconds = double(buckets.samples) / sampleRate;
    envelope.low.assign(columns, 0.0f);
    envelope.high.assign(columns, 0.0f);
    for (int c = 0; c < columns; ++c) {
        // Each column takes the fine buckets under it, at least the nearest one.
        std::size_t from = fine * std::size_t(c) / std::size_t(columns);
        std::size_t to = fine * std::size_t(c + 1) / std::size_t(columns);
        from = std::min(from, fine - 1);
        to = std::clamp(to, from + 1, fine);
        float low = buckets.lows[from], high = buckets.highs[from];
        for (std::size_t b = from + 1; b < to; ++b) {
            low = std::min(low, buckets.lows[b]);
            high = std::max(high, buckets.highs[b]);
        }
        envelope.low[c] = std::clamp(low, -1.0f, 1.0f);
        envelope.high[c] = std::clamp(high, -1.0f, 1.0f);
    }
    return envelope;
}

} // namespace

PeakEnvelope computePeakEnvelope(const std::string& path, int columns, std::stop_token stop) {
    if (columns <= 0)
        return {};
    ffmpeg::InputContextPtr input;
    if (ffmpeg::openLocalFile(path, input, stop) < 0 ||
        avformat_find_stream_info(input.get(), nullptr) < 0)
        return {};
    const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0)
        return {};
    // Only the sound's packets are wanted; the demuxer skips the rest cheaply.
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (int(i) != stream)
            input->streams[i]->discard = AVDISCARD_ALL;
    ffmpeg::CodecContextPtr decoder;
    if (ffmpeg::openDecoder(input->streams[stream], 0, decoder) < 0 || decoder->sample_rate <= 0)
        return {};

    Buckets buckets;
    const double length = input->duration > 0 ? double(input->duration) / AV_TIME_BASE : 0.0;
    const double bucketSeconds =
        length > 0 ? std::max(length / (double(columns) * kFineBucketsPerColumnTarget),
                              kShortestBucketSeconds)
                   : kUnknownLengthBucketSeconds;
    buckets.samplesPerBucket =
        std::max<std::int64_t>(1, std::llround(bucketSeconds * decoder->sample_rate));

    const ffmpeg::PacketPtr packet(av_packet_alloc());
    const ffmpeg::FramePtr frame(av_frame_alloc());
    if (!packet || !frame)
        return {};
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (stop.stop_requested())
            return {};
        // A damaged packet is skipped, as playback would skip it.
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            receiveFrames(decoder.get(), frame.get(), buckets);
        av_packet_unref(packet.get());
    }
    // A stop also ends a blocking read, which looks like the end of the input.
    if (stop.stop_requested())
        return {};
    if (avcodec_send_packet(decoder.get(), nullptr) >= 0)
        receiveFrames(decoder.get(), frame.get(), buckets);
    buckets.close();
    return spread(buckets, columns, decoder->sample_rate);
}
