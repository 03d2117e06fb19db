// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeakEnvelope.h"

#include "AudioFileDecoder.h"
#include "BlockLevels.h"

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

template <typename T> void addSamples(const AVFrame* frame, bool planar, Buckets& into) {
    // Filled in a local: the compiler need not assume that a float sample read is the
    // buckets' own, and keeps their extremes in registers.
    Buckets buckets = std::move(into);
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
    into = std::move(buckets);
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

// The extremes of fine buckets [from, to), at least the one at `from`, within full scale.
void columnPeak(const Buckets& buckets, std::size_t from, std::size_t to, float& low, float& high) {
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

// The best sound stream of `path` with a decoder that knows its rate.
bool openSound(ffmpeg::AudioFileDecoder& sound, const std::string& path,
               const std::stop_token& stop) {
    return sound.open(path, 0, stop) >= 0 && sound.decoder()->sample_rate > 0;
}

double lengthOf(const ffmpeg::AudioFileDecoder& sound) {
    const std::int64_t duration = sound.format()->duration;
    return duration > 0 ? double(duration) / AV_TIME_BASE : 0.0;
}

// The coarse look at a long file; empty when the file cannot seek.
PeakEnvelope coarseLook(ffmpeg::AudioFileDecoder& sound, int columns, const std::stop_token& stop) {
    const AVIOContext* io = sound.format()->pb;
    if (!io || !(io->seekable & AVIO_SEEKABLE_NORMAL))
        return {};
    const double length = lengthOf(sound);
    const std::int64_t stretch = std::max<std::int64_t>(
        1, std::llround(kCoarseStretchSeconds * sound.decoder()->sample_rate));
    PeakEnvelope envelope;
    envelope.seconds = length;
    envelope.low.assign(columns, 0.0f);
    envelope.high.assign(columns, 0.0f);
    for (int c = 0; c < columns; ++c) {
        if (stop.stop_requested())
            return {};
        if (sound.seekToTime(std::llround((c + 0.5) / columns * length * AV_TIME_BASE)) < 0)
            return {};
        Buckets buckets;
        buckets.samplesPerBucket = stretch;
        if (!sound.decodeAll(stop, [&](const AVFrame* frame) {
                addFrame(frame, buckets);
                return buckets.samples < stretch;
            }))
            return {};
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
    ffmpeg::AudioFileDecoder sound;
    if (!openSound(sound, path, stop))
        return {};
    PeakEnvelope first;
    if (lengthOf(sound) >= kCoarseFromSeconds) {
        first = coarseLook(sound, columns, stop);
        if (stop.stop_requested())
            return {};
        if (!first.empty()) {
            if (progress)
                progress(first);
            // The whole pass reads from a fresh open: after seeks, a decoder's first samples
            // may be off.
            sound = ffmpeg::AudioFileDecoder();
            if (!openSound(sound, path, stop))
                return {};
        }
    }

    Buckets buckets;
    const double length = lengthOf(sound);
    const int rate = sound.decoder()->sample_rate;
    const double bucketSeconds =
        length > 0 ? std::max(length / (double(columns) * kFineBucketsPerColumnTarget),
                              kShortestBucketSeconds)
                   : kUnknownLengthBucketSeconds;
    buckets.samplesPerBucket = std::max<std::int64_t>(1, std::llround(bucketSeconds * rate));
    const double expectedFine = length * rate / double(buckets.samplesPerBucket);

    BlockLevels levels;
    levels.begin(0, rate);
    auto reported = std::chrono::steady_clock::now();
    const bool read = sound.decodeAll(stop, [&](const AVFrame* frame) {
        addFrame(frame, buckets);
        levels.add(frame);
        if (progress && length > 0 &&
            std::chrono::steady_clock::now() - reported >= kProgressEvery) {
            progress(sofar(buckets, first, columns, expectedFine, length));
            reported = std::chrono::steady_clock::now();
        }
    });
    if (!read)
        return {};
    buckets.close();
    PeakEnvelope envelope = spread(buckets, columns, rate);
    levels.finish();
    if (!envelope.empty())
        envelope.levels = std::move(levels.levels);
    return envelope;
}
