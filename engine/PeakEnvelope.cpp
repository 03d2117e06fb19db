// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeakEnvelope.h"

#include "BlockLevels.h"
#include "Decoder.h"
#include "LocalFile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Envelopes are gathered at a fine time step first and spread over the columns at the end,
// so a header duration that is a little off never squeezes or cuts the picture.
constexpr int kFineBucketsPerColumnTarget = 8;
constexpr double kShortestBucketSeconds = 0.002;
constexpr double kUnknownLengthBucketSeconds = 0.05;
// A file this long first gets a coarse look: a short stretch read after a seek to each
// column's middle, so its waveform shows long before the whole file is decoded.
constexpr double kCoarseFromSeconds = 120;
constexpr double kCoarseStretchSeconds = 0.1;
// How often the envelope so far is handed on while the whole file is decoded.
constexpr auto kProgressEvery = std::chrono::milliseconds(100);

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
bool receiveFrames(AVCodecContext* decoder, AVFrame* frame, Buckets& buckets,
                   BlockLevels* levels) {
    for (;;) {
        const int result = avcodec_receive_frame(decoder, frame);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        addFrame(frame, buckets);
        if (levels)
            levels->add(frame);
        av_frame_unref(frame);
    }
}

// The extremes of fine buckets [from, to), at least the one at `from`, within full scale.
void columnPeak(const Buckets& buckets, std::size_t from, std::size_t to, float& low,
                float& high) {
    const std::size_t fine = buckets.lows.size();
    from = std::min(from, fine - 1);
    to = std::clamp(to, from + 1, fine);
    low = buckets.lows[from];
    high = buckets.highs[from];
    for (std::size_t b = from + 1; b < to; ++b) {
        low = std::min(low, buckets.lows[b]);
        high = std::max(high, buckets.highs[b]);
    }
    low = std::clamp(low, -1.0f, 1.0f);
    high = std::clamp(high, -1.0f, 1.0f);
}

// The whole file decoded: the fine buckets spread evenly over the columns.
PeakEnvelope spread(const Buckets& buckets, int columns, int sampleRate) {
    PeakEnvelope envelope;
    const std::size_t fine = buckets.lows.size();
    if (fine == 0 || columns <= 0)
        return envelope;
    envelope.seconds = double(buckets.samples) / sampleRate;
    envelope.low.assign(columns, 0.0f);
    envelope.high.assign(columns, 0.0f);
    for (int c = 0; c < columns; ++c)
        columnPeak(buckets, fine * std::size_t(c) / std::size_t(columns),
                   fine * std::size_t(c + 1) / std::size_t(columns), envelope.low[c],
                   envelope.high[c]);
    envelope.exactColumns = columns;
    return envelope;
}

// Part of the file decoded: the columns the buckets so far cover, placed by the expected
// number of buckets; the other columns keep what `first` has for them (the coarse look).
PeakEnvelope sofar(const Buckets& buckets, const PeakEnvelope& first, int columns,
                   double expectedFine, double length) {
    PeakEnvelope envelope = first;
    if (envelope.empty()) {
        envelope.low.assign(columns, 0.0f);
        envelope.high.assign(columns, 0.0f);
    }
    envelope.seconds = length;
    envelope.exactColumns = 0;
    const std::size_t fine = buckets.lows.size();
    for (int c = 0; c < columns; ++c) {
        const auto to = std::size_t(expectedFine * (c + 1) / columns);
        if (fine == 0 || to > fine)
            break;
        columnPeak(buckets, std::size_t(expectedFine * c / columns), to, envelope.low[c],
                   envelope.high[c]);
        envelope.exactColumns = c + 1;
    }
    return envelope;
}

// The best sound stream of a file with its decoder; the rest of the file is skipped.
struct SoundInput {
    ffmpeg::InputContextPtr input;
    ffmpeg::CodecContextPtr decoder;
    int stream = -1;
    ffmpeg::PacketPtr packet{av_packet_alloc()};
    ffmpeg::FramePtr frame{av_frame_alloc()};

    bool open(const std::string& path, const std::stop_token& stop) {
        if (!packet || !frame || ffmpeg::openLocalFile(path, input, stop) < 0 ||
            avformat_find_stream_info(input.get(), nullptr) < 0)
            return false;
        stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (stream < 0)
            return false;
        // Only the sound's packets are wanted; the demuxer skips the rest cheaply.
        for (unsigned i = 0; i < input->nb_streams; ++i)
            if (int(i) != stream)
                input->streams[i]->discard = AVDISCARD_ALL;
        return ffmpeg::openDecoder(input->streams[stream], 0, decoder) >= 0 &&
               decoder->sample_rate > 0;
    }
    double length() const {
        return input->duration > 0 ? double(input->duration) / AV_TIME_BASE : 0.0;
    }
    // Reads the next packet and decodes it if it is sound; false at the end of the input.
    // A damaged packet is skipped, as playback would skip it.
    bool decodeNext(Buckets& buckets, BlockLevels* levels = nullptr) {
        if (av_read_frame(input.get(), packet.get()) < 0)
            return false;
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            receiveFrames(decoder.get(), frame.get(), buckets, levels);
        av_packet_unref(packet.get());
        return true;
    }
};

// The coarse look at a long file; empty when the file cannot seek.
PeakEnvelope coarseLook(SoundInput& sound, int columns, const std::stop_token& stop) {
    if (!sound.input->pb || !(sound.input->pb->seekable & AVIO_SEEKABLE_NORMAL))
        return {};
    const double length = sound.length();
    const std::int64_t start = sound.input->start_time != AV_NOPTS_VALUE ? sound.input->start_time : 0;
    const std::int64_t stretch =
        std::max<std::int64_t>(1, std::llround(kCoarseStretchSeconds * sound.decoder->sample_rate));
    PeakEnvelope envelope;
    envelope.seconds = length;
    envelope.low.assign(columns, 0.0f);
    envelope.high.assign(columns, 0.0f);
    for (int c = 0; c < columns; ++c) {
        if (stop.stop_requested())
            return {};
        const std::int64_t at = start + std::llround((c + 0.5) / columns * length * AV_TIME_BASE);
        if (avformat_seek_file(sound.input.get(), -1, INT64_MIN, at, at, 0) < 0)
            return {};
        avcodec_flush_buffers(sound.decoder.get());
        Buckets buckets;
        buckets.samplesPerBucket = stretch;
        while (buckets.samples < stretch && sound.decodeNext(buckets)) {
        }
        buckets.close();
        if (!buckets.lows.empty()) {
            columnPeak(buckets, 0, buckets.lows.size(), envelope.low[c], envelope.high[c]);
        } else if (c > 0) {
            // A seek close to the end may land past the last packet.
            envelope.low[c] = envelope.low[c - 1];
            envelope.high[c] = envelope.high[c - 1];
        }
    }
    return envelope;
}

} // namespace

PeakEnvelope computePeakEnvelope(const std::string& path, int columns, std::stop_token stop,
                                 const PeakProgress& progress) {
    if (columns <= 0)
        return {};
    SoundInput sound;
    if (!sound.open(path, stop))
        return {};
    PeakEnvelope first;
    if (sound.length() >= kCoarseFromSeconds) {
        first = coarseLook(sound, columns, stop);
        if (stop.stop_requested())
            return {};
        if (!first.empty()) {
            if (progress)
                progress(first);
            // The whole pass reads from a fresh open: after seeks, a decoder's first samples
            // may be off.
            sound = SoundInput();
            if (!sound.open(path, stop))
                return {};
        }
    }

    Buckets buckets;
    const double length = sound.length();
    const int rate = sound.decoder->sample_rate;
    const double bucketSeconds =
        length > 0 ? std::max(length / (double(columns) * kFineBucketsPerColumnTarget),
                              kShortestBucketSeconds)
                   : kUnknownLengthBucketSeconds;
    buckets.samplesPerBucket = std::max<std::int64_t>(1, std::llround(bucketSeconds * rate));
    const double expectedFine = length * rate / double(buckets.samplesPerBucket);

    BlockLevels levels;
    levels.begin(0, rate);
    auto reported = std::chrono::steady_clock::now();
    while (sound.decodeNext(buckets, &levels)) {
        if (stop.stop_requested())
            return {};
        if (progress && length > 0 && std::chrono::steady_clock::now() - reported >= kProgressEvery) {
            progress(sofar(buckets, first, columns, expectedFine, length));
            reported = std::chrono::steady_clock::now();
        }
    }
    // A stop also ends a blocking read, which looks like the end of the input.
    if (stop.stop_requested())
        return {};
    if (avcodec_send_packet(sound.decoder.get(), nullptr) >= 0)
        receiveFrames(sound.decoder.get(), sound.frame.get(), buckets, &levels);
    buckets.close();
    PeakEnvelope envelope = spread(buckets, columns, rate);
    levels.finish();
    if (!envelope.empty())
        envelope.levels = std::move(levels.levels);
    return envelope;
}
