// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoudnessStage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// Full scale is minus the type's lowest value, so 16-bit -32768 becomes -1 and 32767 just under 1.
// The value is negated as a double because the negated minimum does not fit the integer type.
// Unsigned 8-bit sound is centred on 128 and its minimum is 0, so it needs its own branch, ahead
// of the integral one.
template <typename T> float toFloat(T value) {
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return (float(value) - 128.0f) / 128.0f;
    else if constexpr (std::is_integral_v<T>)
        return float(double(value) / -double(std::numeric_limits<T>::min()));
    else
        return float(value);
}

template <typename T> T fromFloat(float value) {
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return T(std::clamp(std::lround(value * 128.0f) + 128L, 0L, 255L));
    else if constexpr (std::is_integral_v<T>) {
        const double scale = -double(std::numeric_limits<T>::min());
        // The positive end stops one step short of full scale: for 32 bits, 1.0 scales to
        // 2147483648 and is held at 2147483647. Double arithmetic keeps that bound exact, which
        // float could not.
        const double scaled = std::clamp(double(value) * scale, -scale, scale - 1);
        if constexpr (sizeof(T) <= 4)
            return T(std::int64_t(scaled + std::copysign(0.5, scaled))); // as llround
        else
            return T(std::llround(scaled));
    } else
        return T(value);
}

template <typename T>
void readPlanes(std::uint8_t* const* planes, bool planar, int channels, int count,
                std::vector<std::vector<float>>& work) {
    for (int c = 0; c < channels; ++c) {
        work[c].resize(count);
        // Interleaved sound lies wholly in plane 0: with two channels, sample 3 of channel 1 is at
        // 1 + 3 * 2 = 7.
        const T* in = reinterpret_cast<const T*>(planes[planar ? c : 0]);
        const std::size_t stride = planar ? 1 : channels;
        const std::size_t first = planar ? 0 : c;
        for (int i = 0; i < count; ++i)
            work[c][i] = toFloat(in[first + std::size_t(i) * stride]);
    }
}

// Triangular noise of one 16-bit step either way, in steps: sound scaled and put back into
// 16 bits keeps what lies below the last bit, as the resampler's own reduction to 16 bits
// does. Two draws of a 32-bit congruential generator (its upper 24 bits) make one.
float ditherSteps(std::uint32_t& state) {
    const auto uniform = [&] {
        // Unsigned arithmetic wraps, as the generator needs, and the 24 bits kept fit a float
        // exactly.
        state = state * 1664525u + 1013904223u;
        return float(state >> 8);
    };
    // The first draw has a statement of its own because the order of two calls within one
    // expression is unspecified, and the noise would then depend on the compiler.
    const float first = uniform();
    return (first - uniform()) * (1.0f / 16777216.0f);
}

// The 16-bit samples of a scaled sound, in float and without a branch per sample: every
// sample of a normalised MP3 or WMA passes here.
std::int16_t dithered16(float value, std::uint32_t& state) {
    // Clamped after the noise is added and before rounding: 32767 plus the half is cut back to
    // 32767, so the cast cannot overflow.
    const float scaled = std::clamp(value * 32768.0f + ditherSteps(state), -32768.0f, 32767.0f);
    // Halves away from zero, as llround.
    return std::int16_t(std::int32_t(scaled + std::copysign(0.5f, scaled)));
}

template <typename T>
void writePlanes(const std::vector<std::vector<float>>& ready, bool planar, int channels, int count,
                 std::uint8_t* const* planes, std::uint32_t& noise) {
    for (int c = 0; c < channels; ++c) {
        T* out = reinterpret_cast<T*>(planes[planar ? c : 0]);
        const std::size_t stride = planar ? 1 : channels;
        const std::size_t first = planar ? 0 : c;
        const float* in = ready[c].data();
        for (int i = 0; i < count; ++i) {
            if constexpr (std::is_same_v<T, std::int16_t>)
                out[first + std::size_t(i) * stride] = dithered16(in[i], noise);
            else
                out[first + std::size_t(i) * stride] = fromFloat<T>(in[i]);
        }
    }
}

// Calls `use` with the sample type of `format`; false for a format without one.
template <typename Use> bool withSampleType(AVSampleFormat format, Use use) {
    // The packed form stands for both layouts, so callers handle planar sound themselves. The
    // value given to `use` only carries its type.
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
        use(std::uint8_t{});
        return true;
    case AV_SAMPLE_FMT_S16:
        use(std::int16_t{});
        return true;
    case AV_SAMPLE_FMT_S32:
        use(std::int32_t{});
        return true;
    case AV_SAMPLE_FMT_S64:
        use(std::int64_t{});
        return true;
    case AV_SAMPLE_FMT_FLT:
        use(float{});
        return true;
    case AV_SAMPLE_FMT_DBL:
        use(double{});
        return true;
    default:
        return false;
    }
}

} // namespace

bool LoudnessStage::start(const AVChannelLayout& layout, int sampleRate, AVSampleFormat format,
                          double gain, std::optional<double> ceiling, Metering metering) {
    this->format = format;
    channels = layout.nb_channels;
    this->gain = gain;
    // Each start wants the encoder's samples again, so meterOnly() has to come after it.
    encoderWanted = true;
    limiter.reset();
    if (ceiling)
        limiter.emplace(channels, sampleRate, *ceiling);
    work.assign(channels, {});
    ready.assign(channels, {});
    // Not metering still ends what an earlier start measured.
    return meter.start(layout, sampleRate, metering) || metering == Metering::None;
}

int LoudnessStage::process(std::uint8_t** planes, int count, std::uint8_t**& out) {
    out = planes;
    if (count <= 0)
        return 0;
    // Unchanged sound skips the trip through float, so it keeps its exact samples and gets no
    // dither.
    if (!changesSound()) {
        meter.add(planes, format, count);
        return count;
    }
    const bool planar = av_sample_fmt_is_planar(format);
    if (!withSampleType(format, [&](auto sample) {
            readPlanes<decltype(sample)>(planes, planar, channels, count, work);
        }))
        return 0;
    // The gain comes before the limiter, so the ceiling holds for the scaled sound.
    for (std::vector<float>& plane : work)
        for (float& sample : plane)
            sample = float(sample * gain);
    // The limiter appends to its output, so samples of the previous call must go first.
    for (std::vector<float>& plane : ready)
        plane.clear();
    if (limiter) {
        std::vector<const float*> in(channels);
        for (int c = 0; c < channels; ++c)
            in[c] = work[c].data();
        limiter->process(in.data(), count, ready);
    } else {
        // Swapping saves a copy; readPlanes resizes whatever `work` receives.
        std::swap(work, ready);
    }
    return emit(out);
}

int LoudnessStage::flush(std::uint8_t**& out) {
    out = nullptr;
    if (!limiter)
        return 0;
    for (std::vector<float>& plane : ready)
        plane.clear();
    // The delayed samples were scaled on their way in. At 48 kHz the delay is 240 + 8 = 248
    // samples: a first call with 1024 returns 776, and the other 248 come out here.
    limiter->flush(ready);
    return emit(out);
}

// Meters `ready` and writes it in the stage's format for the encoder.
int LoudnessStage::emit(std::uint8_t**& out) {
    const int count = ready.empty() ? 0 : int(ready[0].size());
    if (count == 0)
        return 0;
    readyPlanes.resize(channels);
    for (int c = 0; c < channels; ++c)
        readyPlanes[c] = reinterpret_cast<const std::uint8_t*>(ready[c].data());
    // Metered as float, ahead of the dither and rounding, and also when no encoder wants the
    // sound.
    meter.add(readyPlanes.data(), AV_SAMPLE_FMT_FLTP, count);
    if (!encoderWanted)
        return 0;

    const bool planar = av_sample_fmt_is_planar(format);
    const int planes = planar ? channels : 1;
    // Bytes of one plane: 1000 samples of 16-bit stereo take 4000 interleaved, or 2000 in each of
    // two planes.
    const std::size_t bytes =
        std::size_t(count) * av_get_bytes_per_sample(format) * (planar ? 1 : channels);
    converted.resize(planes);
    convertedPlanes.resize(planes);
    for (int p = 0; p < planes; ++p) {
        converted[p].resize(bytes);
        convertedPlanes[p] = converted[p].data();
    }
    withSampleType(format, [&](auto sample) {
        writePlanes<decltype(sample)>(ready, planar, channels, count, convertedPlanes.data(),
                                      noise);
    });
    // These buffers belong to the stage and are reused, so the samples must be taken before the
    // next process() or flush().
    out = convertedPlanes.data();
    return count;
}
