// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlockLevels.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// Turns decoded sound into one level per block: add() picks the sample type from the frame's
// format, and addSamples() scales each sample through fullScale(), sums the squares over all
// channels and closes a block once it is full. The sum and the fill count outlive a frame, so a
// block may span several. begin() has to come before add(), which otherwise does nothing, and
// finish() after the last frame, or a part-filled block is lost.
template <typename T> double fullScale(T value) {
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return (double(value) - 128.0) / 128.0;
    else if constexpr (std::is_floating_point_v<T>)
        return double(value);
    else
        return double(value) / double(std::numeric_limits<T>::max());
}

} // namespace

void BlockLevels::begin(double start, int sampleRate, double blockSeconds) {
    levels = {};
    levels.start = start;
    // At least one sample, since a block length of 0 would read as not started.
    blockSamples =
        std::max(1, static_cast<int>(std::lround(blockSeconds * std::max(sampleRate, 1))));
    // The length after rounding: at 11025 Hz, 0.01 s becomes 110 samples, about 0.009977 s.
    levels.blockSeconds = double(blockSamples) / std::max(sampleRate, 1);
    inBlock = 0;
    sum = 0;
    taken = 0;
}

template <typename T>
void BlockLevels::addSamples(const AVFrame* frame, bool planar, int from, int to) {
    for (int i = from; i < to; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Planar sound has a plane per channel; packed sound has them interleaved in the first
            // plane.
            const T* data = planar ? reinterpret_cast<const T*>(frame->extended_data[c]) + i
                                   : reinterpret_cast<const T*>(frame->extended_data[0]) +
                                         std::size_t(i) * channels + c;
            const double v = fullScale(*data);
            sum += v * v;
        }
        ++taken;
        if (++inBlock == blockSamples)
            closeBlock();
    }
}

void BlockLevels::add(const AVFrame* frame, int from, int count) {
    if (!started() || !frame)
        return;
    // The end is taken before `from` is clamped: from -10 with count 50 reads samples 0 to 39.
    const int to = count < 0 ? frame->nb_samples : std::min(frame->nb_samples, from + count);
    from = std::max(from, 0);
    if (from >= to)
        return;
    const int frameChannels = std::max(frame->ch_layout.nb_channels, 1);
    if (frameChannels != channels) {
        // A block is of one layout; a change (rare) starts a new one.
        closeBlock();
        // Changed only after the close, because closeBlock() divides by the channel count the sum
        // was made with.
        channels = frameChannels;
    }
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const bool planar = av_sample_fmt_is_planar(format);
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
        return addSamples<std::uint8_t>(frame, planar, from, to);
    case AV_SAMPLE_FMT_S16:
        return addSamples<std::int16_t>(frame, planar, from, to);
    case AV_SAMPLE_FMT_S32:
        return addSamples<std::int32_t>(frame, planar, from, to);
    case AV_SAMPLE_FMT_S64:
        return addSamples<std::int64_t>(frame, planar, from, to);
    case AV_SAMPLE_FMT_FLT:
        return addSamples<float>(frame, planar, from, to);
    case AV_SAMPLE_FMT_DBL:
        return addSamples<double>(frame, planar, from, to);
    default:
        return;
    }
}

void BlockLevels::closeBlock() {
    if (inBlock == 0)
        return;
    // The mean square, so 10 * log10 already gives the RMS level: a steady 0.5 has mean 0.25,
    // about -6 dB.
    const double mean = sum / (double(inBlock) * channels);
    levels.db.push_back(mean > 0 ? static_cast<float>(10 * std::log10(mean))
                                 : -std::numeric_limits<float>::infinity());
    inBlock = 0;
    sum = 0;
}

void BlockLevels::finish() {
    closeBlock();
}
