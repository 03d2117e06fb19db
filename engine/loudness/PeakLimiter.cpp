// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeakLimiter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kLookAheadSeconds = 0.005;
constexpr double kReleaseSeconds = 0.1;

// Interpolation at a quarter, a half and three quarters between two samples, from the
// kReach samples on each side (a Hann-windowed sinc).
constexpr int kReach = 8;
constexpr int kHistory = 2 * kReach;

// Four lanes per tap: the sample itself (a unit tap) and the three phases, so one pass over
// the taps gives every level at once, lane by lane, in the order a plain sum would add them.
using Lanes = float __attribute__((vector_size(16)));

struct Kernel {
    std::array<Lanes, kHistory> taps{};
    float gain = 0; // the most any lane can lift the largest sample of its window
};

Kernel makeKernel() {
    Kernel kernel;
    std::array<double, 4> sums{};
    for (int t = 0; t < kHistory; ++t) {
        // Tap t is the sample at -kReach + 1 + t from the one before the gap.
        kernel.taps[t][0] = t == kReach - 1 ? 1.0f : 0.0f;
        sums[0] += std::fabs(kernel.taps[t][0]);
        for (int k = 0; k < 3; ++k) {
            const double x = (k + 1) / 4.0 - (t - kReach + 1);
            const double sinc = std::sin(M_PI * x) / (M_PI * x);
            const double window = 0.5 * (1 + std::cos(M_PI * x / kReach));
            kernel.taps[t][k + 1] = float(sinc * window);
            sums[k + 1] += std::fabs(kernel.taps[t][k + 1]);
        }
    }
    // A little over the sums, for the rounding of float arithmetic.
    kernel.gain = float(*std::max_element(sums.begin(), sums.end()) * (1 + 1e-5));
    return kernel;
}

const Kernel kKernel = makeKernel();

} // namespace

PeakLimiter::PeakLimiter(int channels, int sampleRate, double ceiling)
    : channels(std::max(channels, 1)), ceiling(ceiling), reachable(float(ceiling) / kKernel.gain),
      lookAhead(std::max(1, int(std::lround(kLookAheadSeconds * sampleRate)))),
      delay(lookAhead + kReach), perLookAhead(1.0 / lookAhead),
      release(1 - std::exp(-1.0 / (kReleaseSeconds * std::max(sampleRate, 1)))),
      history(this->channels, std::vector<float>(2 * kHistory, 0.0f)),
      lastLoud(this->channels, std::numeric_limits<std::int64_t>::min() / 2),
      delayLine(this->channels, std::vector<float>(delay, 0.0f)), smoothed(lookAhead, 1.0),
      smoothedSum(lookAhead), frame(this->channels), silence(this->channels, 0.0f),
      outPlanes(this->channels) {
    std::size_t size = 1;
    while (size < std::size_t(lookAhead) + 2)
        size *= 2;
    minimum.resize(size);
    minimumMask = size - 1;
}

// The highest level at the sample kReach - 1 into `window` and between it and the next,
// over the channels that can reach the ceiling there; else 0. Each channel's ring holds
// every sample twice, kHistory apart, so the window of kHistory samples is contiguous
// wherever it starts; before the first sample the ring holds silence.
double PeakLimiter::peakAround(std::size_t window) const {
    float peak = 0;
    for (int c = 0; c < channels; ++c) {
        // No lane lifts a sample by more than the kernel's gain: a window with no sample
        // over `reachable` cannot need the limiter, and its level is never looked at then.
        if (lastLoud[c] <= position - kHistory)
            continue;
        const float* x = history[c].data() + window;
        Lanes sum{};
        for (int t = 0; t < kHistory; ++t)
            sum += kKernel.taps[t] * x[t];
        for (int k = 0; k < 4; ++k)
            peak = std::max(peak, std::fabs(sum[k]));
    }
    return peak;
}

// The gain of the sample that leaves the delay is the average of the last lookAhead
// windowed minima of the needed gains; each of those minima covers that sample's own need,
// so the average is never above it, and the average makes the gain change smoothly.
bool PeakLimiter::step(const float* samples, float* const* out, std::size_t at) {
    const std::size_t newest = std::size_t(position % kHistory);
    for (int c = 0; c < channels; ++c) {
        history[c][newest] = samples[c];
        history[c][newest + kHistory] = samples[c];
        if (std::fabs(samples[c]) > reachable)
            lastLoud[c] = position;
    }
    // The need of the sample kReach back, whose neighbours are all known now (the window
    // ends with the newest sample); before the first kReach samples the need is that of
    // silence.
    const std::int64_t judged = position - kReach;
    const double peak = judged >= 0 ? peakAround((newest + 1) % kHistory) : 0;
    const double needed = peak > ceiling ? ceiling / peak : 1.0;

    while (minimumEnd != minimumFront && minimum[(minimumEnd - 1) & minimumMask].second >= needed)
        --minimumEnd;
    minimum[minimumEnd++ & minimumMask] = {position, needed};
    while (minimum[minimumFront & minimumMask].first < position - lookAhead)
        ++minimumFront;
    held = std::min(minimum[minimumFront & minimumMask].second, held + (1 - held) * release);

    smoothedSum += held - smoothed[smoothedSlot];
    smoothed[smoothedSlot] = held;
    // A product, not a division per sample, whose wait was a tenth of the limiter's time.
    const double gain = std::min(smoothedSum * perLookAhead, 1.0);
    const float bound = float(ceiling);
    const bool leaves = position >= delay;
    for (int c = 0; c < channels; ++c) {
        float& sample = delayLine[c][delayedSlot];
        // Rounding in the running sum must not lift a sample over the ceiling.
        if (leaves)
            out[c][at] = std::clamp(float(sample * gain), -bound, bound);
        sample = samples[c];
    }
    // The rings' slots move on without a division per sample.
    if (++smoothedSlot == lookAhead)
        smoothedSlot = 0;
    if (++delayedSlot == delay)
        delayedSlot = 0;
    ++position;
    return leaves;
}

void PeakLimiter::reserve(std::vector<std::vector<float>>& out, int count) {
    out.resize(channels);
    outBase = out[0].size();
    for (int c = 0; c < channels; ++c) {
        out[c].resize(outBase + std::size_t(std::max(count, 0)));
        outPlanes[c] = out[c].data() + outBase;
    }
}

void PeakLimiter::keep(std::vector<std::vector<float>>& out, std::size_t made) {
    for (int c = 0; c < channels; ++c)
        out[c].resize(outBase + made);
}

void PeakLimiter::process(const float* const* in, int count, std::vector<std::vector<float>>& out) {
    reserve(out, count);
    std::size_t made = 0;
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c)
            frame[c] = in[c][i];
        made += step(frame.data(), outPlanes.data(), made) ? 1 : 0;
    }
    keep(out, made);
}

void PeakLimiter::flush(std::vector<std::vector<float>>& out) {
    // The last `delay` samples still wait; those of a sound shorter than the delay are fewer.
    reserve(out, delay);
    std::size_t made = 0;
    for (int i = 0; i < delay; ++i)
        made += step(silence.data(), outPlanes.data(), made) ? 1 : 0;
    keep(out, made);
}
