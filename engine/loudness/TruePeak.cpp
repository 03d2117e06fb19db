// SPDX-License-Identifier: GPL-3.0-or-later
#include "TruePeak.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// Each interpolated value takes the kReach samples on either side of its gap.
constexpr int kReach = 12;
constexpr int kTaps = 2 * kReach;
constexpr std::size_t kContext = kTaps - 1;
constexpr double kBeta = 8;
// Gaps judged together when deciding whether a stretch can hold a new peak.
constexpr std::size_t kStretch = 16;

// Four neighbouring gaps, side by side.
using Gaps = float __attribute__((vector_size(16)));
constexpr int kGapsAtOnce = 4;

Gaps load(const float* samples) {
    Gaps gaps;
    std::memcpy(&gaps, samples, sizeof gaps);
    return gaps;
}

Gaps magnitude(Gaps values) {
    return values < 0 ? -values : values;
}

struct Filter {
    // Per tap, its weight at a quarter, a half and three quarters of the gap (and a 0), so
    // the three values of a gap are summed side by side.
    std::array<std::array<float, 4>, kTaps> taps{};
    // The same weights per phase, each as four lanes, for four gaps at once.
    std::array<std::array<Gaps, kTaps>, 3> spread{};
    double gainBound = 0; // no interpolated value exceeds this times the largest tap input
};

double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= x / (2 * k);
        sum += term * term;
    }
    return sum;
}

Filter makeFilter() {
    Filter filter;
    for (int k = 0; k < 3; ++k) {
        double absolute = 0;
        for (int t = 0; t < kTaps; ++t) {
            // Tap t weighs the sample at t - kReach + 1 from the one before the gap.
            const double x = (k + 1) / 4.0 - (t - kReach + 1);
            const double r = x / kReach;
            const double window =
                std::fabs(r) < 1 ? besselI0(kBeta * std::sqrt(1 - r * r)) / besselI0(kBeta) : 0;
            filter.taps[t][k] = float(std::sin(M_PI * x) / (M_PI * x) * window);
            filter.spread[k][t] = Gaps{} + filter.taps[t][k];
            absolute += std::fabs(filter.taps[t][k]);
        }
        filter.gainBound = std::max(filter.gainBound, absolute);
    }
    return filter;
}

const Filter kFilter = makeFilter();

} // namespace

TruePeak::TruePeak(int channels)
    : channels(std::max(channels, 0)),
      planes(std::size_t(this->channels), std::vector<float>(kContext, 0.0f)) {}

// Gaps i .. i+1 of `plane` for i from kReach - 1 on, `intervals` of them.
void TruePeak::scan(const std::vector<float>& plane, std::size_t intervals, double& peak) const {
    const float* samples = plane.data();
    for (std::size_t first = 0; first < intervals; first += kStretch) {
        const std::size_t last = std::min(intervals, first + kStretch);
        // Every sample the stretch's gaps read.
        float level = 0;
        for (std::size_t i = first; i < last + kContext; ++i)
            level = std::max(level, std::fabs(samples[i]));
        if (level * kFilter.gainBound <= peak)
            continue;
        std::size_t gap = first;
        // Four gaps at once, each lane summed in the order the single gaps below are, so
        // both give the same values: loud sound, which is seldom passed over, costs less.
        for (; gap + kGapsAtOnce <= last; gap += kGapsAtOnce) {
            const float* taps = samples + gap;
            Gaps quarter{}, half{}, threeQuarters{};
            for (int t = 0; t < kTaps; ++t) {
                const Gaps x = load(taps + t);
                quarter += kFilter.spread[0][t] * x;
                half += kFilter.spread[1][t] * x;
                threeQuarters += kFilter.spread[2][t] * x;
            }
            Gaps highest = magnitude(load(taps + kReach - 1));
            for (const Gaps sum : {quarter, half, threeQuarters})
                highest = highest < magnitude(sum) ? magnitude(sum) : highest;
            for (int lane = 0; lane < kGapsAtOnce; ++lane)
                peak = std::max(peak, double(highest[lane]));
        }
        for (; gap < last; ++gap) {
            const float* taps = samples + gap;
            std::array<float, 4> values{};
            for (int t = 0; t < kTaps; ++t)
                for (int k = 0; k < 4; ++k)
                    values[k] += kFilter.taps[t][k] * taps[t];
            float highest = std::fabs(taps[kReach - 1]);
            for (float value : values)
                highest = std::max(highest, std::fabs(value));
            peak = std::max(peak, double(highest));
        }
    }
}

void TruePeak::addInterleaved(const float* samples, int count) {
    if (count <= 0)
        return;
    for (int c = 0; c < channels; ++c) {
        std::vector<float>& plane = planes[c];
        const std::size_t kept = plane.size();
        plane.resize(kept + std::size_t(count));
        for (int i = 0; i < count; ++i)
            plane[kept + i] = samples[std::size_t(i) * channels + c];
        // The last kReach gaps wait for the samples after them.
        scan(plane, plane.size() - kContext, found);
        plane.erase(plane.begin(), plane.end() - kContext);
    }
}

double TruePeak::peak() const {
    double peak = found;
    for (const std::vector<float>& plane : planes) {
        std::vector<float> ended = plane;
        ended.resize(plane.size() + kReach, 0.0f);
        scan(ended, ended.size() - kContext, peak);
    }
    return peak;
}
