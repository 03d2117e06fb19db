// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeakLimiter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kLookAheadSeconds = 0.005;
constexpr double kReleaseSeconds = 0.1;

// Interpolation at a quarter, a half and three quarters between two samples, from the
// kReach samples on each side (a Hann-windowed sinc).
constexpr int kReach = 8;
constexpr int kHistory = 2 * kReach;

using Phases = std::array<std::array<double, kHistory>, 3>;

Phases makePhases() {
    Phases phases{};
    for (int k = 0; k < 3; ++k) {
        const double offset = (k + 1) / 4.0;
        for (int t = 0; t < kHistory; ++t) {
            // Tap t is the sample at -kReach + 1 + t from the one before the gap.
            const double x = offset - (t - kReach + 1);
            const double sinc = std::sin(M_PI * x) / (M_PI * x);
            const double window = 0.5 * (1 + std::cos(M_PI * x / kReach));
            phases[k][t] = sinc * window;
        }
    }
    return phases;
}

const Phases kPhases = makePhases();

} // namespace

PeakLimiter::PeakLimiter(int channels, int sampleRate, double ceiling)
    : channels(std::max(channels, 1)), ceiling(ceiling),
      lookAhead(std::max(1, int(std::lround(kLookAheadSeconds * sampleRate)))),
      delay(lookAhead + kReach),
      release(1 - std::exp(-1.0 / (kReleaseSeconds * std::max(sampleRate, 1)))),
      history(this->channels, std::vector<float>(kHistory, 0.0f)),
      delayLine(this->channels, std::vector<float>(delay, 0.0f)), smoothed(lookAhead, 1.0),
      smoothedSum(lookAhead), frame(this->channels), silence(this->channels, 0.0f) {}

// The highest level at sample `sample` and between it and the next, over all channels;
// the history holds the samples up to `sample` + kReach.
double PeakLimiter::peakAround(std::int64_t sample) const {
    double peak = 0;
    for (int c = 0; c < channels; ++c) {
        const std::vector<float>& ring = history[c];
        // Before the first sample there is silence.
        const auto at = [&](std::int64_t i) {
            return i < 0 ? 0.0 : double(ring[std::size_t(i % kHistory)]);
        };
        peak = std::max(peak, std::fabs(at(sample)));
        for (const auto& taps : kPhases) {
            double value = 0;
            for (int t = 0; t < kHistory; ++t)
                value += taps[t] * at(sample - kReach + 1 + t);
            peak = std::max(peak, std::fabs(value));
        }
    }
    return peak;
}

// The gain of the sample that leaves the delay is the average of the last lookAhead
// windowed minima of the needed gains; each of those minima covers that sample's own need,
// so the average is never above it, and the average makes the gain change smoothly.
void PeakLimiter::step(const float* samples, std::vector<std::vector<float>>& out) {
    for (int c = 0; c < channels; ++c)
        history[c][std::size_t(position % kHistory)] = samples[c];
    // The need of the sample kReach back, whose neighbours are all known now; before the
    // first kReach samples the need is that of silence.
    const std::int64_t judged = position - kReach;
    const double peak = judged >= 0 ? peakAround(judged) : 0;
    const double needed = peak > ceiling ? ceiling / peak : 1.0;

    while (!minimum.empty() && minimum.back().second >= needed)
        minimum.pop_back();
    minimum.emplace_back(position, needed);
    while (minimum.front().first < position - lookAhead)
        minimum.pop_front();
    held = std::min(minimum.front().second, held + (1 - held) * release);

    const std::size_t slot = std::size_t(position % lookAhead);
    smoothedSum += held - smoothed[slot];
    smoothed[slot] = held;
    const double gain = std::min(smoothedSum / lookAhead, 1.0);
    const float bound = float(ceiling);
    const std::size_t delayed = std::size_t(position % delay);
    for (int c = 0; c < channels; ++c) {
        float& sample = delayLine[c][delayed];
        // Rounding in the running sum must not lift a sample over the ceiling.
        if (position >= delay)
            out[c].push_back(std::clamp(float(sample * gain), -bound, bound));
        sample = samples[c];
    }
    ++position;
}

void PeakLimiter::process(const float* const* in, int count,
                          std::vector<std::vector<float>>& out) {
    out.resize(channels);
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c)
            frame[c] = in[c][i];
        step(frame.data(), out);
    }
}

void PeakLimiter::flush(std::vector<std::vector<float>>& out) {
    out.resize(channels);
    // The last `delay` samples still wait; those of a sound shorter than the delay are fewer.
    for (int i = 0; i < delay; ++i)
        step(silence.data(), out);
}
