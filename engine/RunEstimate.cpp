// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunEstimate.h"

#include <algorithm>
#include <cmath>

namespace {

// Before this share of the work, or this much working time, has been measured, the rate
// says too little.
constexpr double kLeastFraction = 0.01;
constexpr double kLeastSeconds = 1.0;
// How quickly the shown figure follows a new rate: about this many seconds to close most of
// the gap, so one slow tick moves it a little.
constexpr double kFollowSeconds = 4.0;

} // namespace

void RunEstimate::start(double now) {
    *this = RunEstimate();
    startedAt = now;
}

void RunEstimate::pause(double now) {
    if (!pausedAt)
        pausedAt = now;
}

void RunEstimate::resume(double now) {
    if (!pausedAt)
        return;
    pausedSeconds += std::max(now - *pausedAt, 0.0);
    pausedAt.reset();
}

double RunEstimate::elapsed(double now) const {
    const double until = pausedAt ? *pausedAt : now;
    return std::max(until - startedAt - pausedSeconds, 0.0);
}

void RunEstimate::update(double now, double fraction) {
    if (paused())
        return;
    const double working = elapsed(now);
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction >= 1.0) {
        estimate = 0.0;
        lastElapsed = working;
        return;
    }
    if (!firstWorkAt) {
        if (fraction > 0) {
            firstWorkAt = working;
            firstFraction = fraction;
        }
        return;
    }
    const double measuredFraction = fraction - firstFraction;
    const double measuredSeconds = working - *firstWorkAt;
    if (measuredFraction < kLeastFraction || measuredSeconds < kLeastSeconds)
        return;
    // The rate since the first work: steadier than the last tick's.
    const double measured = measuredSeconds * (1.0 - fraction) / measuredFraction;
    const double step = std::max(working - lastElapsed, 0.0);
    lastElapsed = working;
    if (!estimate) {
        estimate = measured;
        return;
    }
    // The earlier figure, counted down by the time since; then drawn towards the new one.
    const double counted = std::max(*estimate - step, 0.0);
    const double weight = 1.0 - std::exp(-step / kFollowSeconds);
    estimate = counted + weight * (measured - counted);
}
