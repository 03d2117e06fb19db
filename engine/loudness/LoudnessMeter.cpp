// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// Without libebur128's histogram the integrated loudness is exact rather than rounded to
// a tenth of a LU; the blocks it keeps instead take a few hundred kilobytes an hour.
// The true peak is our own (TruePeak.h): libebur128's interpolates every sample, which
// costs more than the rest of the meter together.
constexpr int kMode = EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK;
// Short-term loudness is the energy of the last 30 blocks of a tenth of a second; asking
// libebur128 for each block's energy reads every sample once, where asking it for the
// short-term loudness ten times a second would read each one thirty times.
constexpr int kBlocksPerSecond = 10;
constexpr unsigned kBlockMilliseconds = 1000 / kBlocksPerSecond;
constexpr std::size_t kBlocksPerShortTerm = 30;

double energyOf(double lufs) {
    return std::isfinite(lufs) ? std::pow(10, (lufs + 0.691) / 10) : 0;
}

// Loudness range from short-term loudness values: those above the absolute gate of
// -70 LUFS and within 20 LU of their mean energy, from the 10th to the 95th percentile.
double loudnessRange(std::vector<double> values) {
    std::erase_if(values, [](double v) { return !(v > -70); });
    if (values.empty())
        return 0;
    double energy = 0;
    for (double v : values)
        energy += std::pow(10, v / 10);
    const double gate = 10 * std::log10(energy / values.size()) - 20;
    std::erase_if(values, [gate](double v) { return v < gate; });
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = [&](double fraction) {
        return values[std::size_t(double(values.size() - 1) * fraction + 0.5)];
    };
    return at(0.95) - at(0.10);
}

// The weight of each speaker as R128 gives it: surround channels count 1.41 times, the
// low-frequency channel not at all, every other channel once.
int meterChannel(const AVChannelLayout& layout, int index) {
    switch (av_channel_layout_channel_from_index(&layout, index)) {
    case AV_CHAN_LOW_FREQUENCY:
    case AV_CHAN_LOW_FREQUENCY_2:
        return EBUR128_UNUSED;
    case AV_CHAN_BACK_LEFT:
    case AV_CHAN_SIDE_LEFT:
    case AV_CHAN_TOP_BACK_LEFT:
    case AV_CHAN_BACK_CENTER:
    case AV_CHAN_TOP_BACK_CENTER:
        return EBUR128_LEFT_SURROUND;
    case AV_CHAN_BACK_RIGHT:
    case AV_CHAN_SIDE_RIGHT:
    case AV_CHAN_TOP_BACK_RIGHT:
        return EBUR128_RIGHT_SURROUND;
    case AV_CHAN_FRONT_RIGHT:
        return EBUR128_RIGHT;
    case AV_CHAN_FRONT_CENTER:
        return EBUR128_CENTER;
    default:
        return EBUR128_LEFT;
    }
}

template <typename T> float fullScale(T value) {
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return (float(value) - 128.0f) * (1.0f / 128.0f);
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return float(value) * (1.0f / 32768.0f);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return float(double(value) * (1.0 / 2147483648.0));
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return float(double(value) * (1.0 / 9223372036854775808.0));
    else
        return float(value);
}

template <typename T>
void interleave(const std::uint8_t* const* planes, bool planar, int channels, int count, int offset,
                float* out) {
    if (!planar) {
        const T* in = reinterpret_cast<const T*>(planes[0]) + std::size_t(offset) * channels;
        const std::size_t total = std::size_t(count) * channels;
        for (std::size_t i = 0; i < total; ++i)
            out[i] = fullScale(in[i]);
        return;
    }
    for (int c = 0; c < channels; ++c) {
        const T* in = reinterpret_cast<const T*>(planes[c]) + offset;
        for (int i = 0; i < count; ++i)
            out[std::size_t(i) * channels + c] = fullScale(in[i]);
    }
}

} // namespace

bool LoudnessMeter::start(const AVChannelLayout& layout, int sampleRate, Metering metering) {
    state.reset();
    samplesAdded = 0;
    shortTerm.clear();
    hopSamples = std::max(1, sampleRate / kBlocksPerSecond);
    blockEnergies.assign(kBlocksPerShortTerm, 0.0);
    blocks = 0;
    channels = layout.nb_channels;
    // A true peak of no channels costs nothing and reads 0, leaving the sample peak.
    truePeak = TruePeak(metering == Metering::TruePeak ? channels : 0);
    if (metering == Metering::None || channels <= 0 || sampleRate <= 0)
        return false;
    AVChannelLayout known{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&known, channels);
    else
        av_channel_layout_copy(&known, &layout);
    state.reset(ebur128_init(unsigned(channels), unsigned(sampleRate), kMode));
    if (state)
        for (int c = 0; c < channels; ++c)
            ebur128_set_channel(state.get(), unsigned(c), meterChannel(known, c));
    av_channel_layout_uninit(&known);
    return started();
}

bool LoudnessMeter::toInterleaved(const std::uint8_t* const* planes, AVSampleFormat format,
                                  int channels, int count, int offset, std::vector<float>& out) {
    out.resize(std::size_t(std::max(count, 0)) * std::max(channels, 0));
    const bool planar = av_sample_fmt_is_planar(format);
    float* to = out.data();
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
        interleave<std::uint8_t>(planes, planar, channels, count, offset, to);
        return true;
    case AV_SAMPLE_FMT_S16:
        interleave<std::int16_t>(planes, planar, channels, count, offset, to);
        return true;
    case AV_SAMPLE_FMT_S32:
        interleave<std::int32_t>(planes, planar, channels, count, offset, to);
        return true;
    case AV_SAMPLE_FMT_S64:
        interleave<std::int64_t>(planes, planar, channels, count, offset, to);
        return true;
    case AV_SAMPLE_FMT_FLT:
        interleave<float>(planes, planar, channels, count, offset, to);
        return true;
    case AV_SAMPLE_FMT_DBL:
        interleave<double>(planes, planar, channels, count, offset, to);
        return true;
    default:
        out.clear();
        return false;
    }
}

void LoudnessMeter::add(const std::uint8_t* const* planes, AVSampleFormat format, int count,
                        int offset) {
    if (!state || count <= 0)
        return;
    if (format == AV_SAMPLE_FMT_FLT) {
        addInterleaved(reinterpret_cast<const float*>(planes[0]) + std::size_t(offset) * channels,
                       count);
        return;
    }
    if (toInterleaved(planes, format, channels, count, offset, interleaved))
        addInterleaved(interleaved.data(), count);
}

void LoudnessMeter::addInterleaved(const float* samples, int count) {
    if (!state || count <= 0)
        return;
    truePeak.addInterleaved(samples, count);
    // The meter is read at every tenth of a second of sound, the rate the range is
    // defined at; libebur128's own range reads it once a second.
    while (count > 0) {
        const int untilHop = hopSamples - int(samplesAdded % hopSamples);
        const int part = std::min(count, untilHop);
        if (ebur128_add_frames_float(state.get(), samples, std::size_t(part)) != EBUR128_SUCCESS)
            return;
        samplesAdded += part;
        samples += std::size_t(part) * channels;
        count -= part;
        double value = 0;
        if (part != untilHop ||
            ebur128_loudness_window(state.get(), kBlockMilliseconds, &value) != EBUR128_SUCCESS)
            continue;
        blockEnergies[blocks % kBlocksPerShortTerm] = energyOf(value);
        if (++blocks < kBlocksPerShortTerm)
            continue;
        double energy = 0;
        for (double e : blockEnergies)
            energy += e;
        energy /= kBlocksPerShortTerm;
        shortTerm.push_back(energy > 0 ? -0.691 + 10 * std::log10(energy)
                                       : -std::numeric_limits<double>::infinity());
    }
}

Loudness LoudnessMeter::result() const {
    Loudness loudness;
    if (!state || samplesAdded == 0)
        return loudness;
    ebur128_state* meter = state.get();
    double value = 0;
    if (ebur128_loudness_global(meter, &value) == EBUR128_SUCCESS)
        loudness.integrated = value;
    loudness.range = loudnessRange(shortTerm);
    for (int c = 0; c < channels; ++c)
        if (ebur128_sample_peak(meter, unsigned(c), &value) == EBUR128_SUCCESS)
            loudness.samplePeak = std::max(loudness.samplePeak, value);
    loudness.truePeak = truePeak.peak();
    // The true peak lies between the samples as well as on them.
    loudness.truePeak = std::max(loudness.truePeak, loudness.samplePeak);
    loudness.measured = true;
    return loudness;
}

double LoudnessMeter::integratedTogether(const std::vector<const LoudnessMeter*>& meters) {
    std::vector<ebur128_state*> states;
    for (const LoudnessMeter* meter : meters)
        if (meter && meter->state && meter->samplesAdded > 0)
            states.push_back(meter->state.get());
    double value = -std::numeric_limits<double>::infinity();
    if (states.empty() ||
        ebur128_loudness_global_multiple(states.data(), states.size(), &value) != EBUR128_SUCCESS)
        return -std::numeric_limits<double>::infinity();
    return value;
}
