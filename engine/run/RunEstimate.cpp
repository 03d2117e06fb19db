// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunEstimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Before this much working time has been measured, the rate says too little. A share of the
// work is not waited for: on a long run 1% takes minutes, and the smoothing below keeps an
// early figure from jumping.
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
    if (measuredFraction <= 0 || measuredSeconds < kLeastSeconds)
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

TimeLeft roundedTimeLeft(double seconds) {
    TimeLeft left;
    if (!(seconds >= 10))
        return left;
    if (seconds < 57.5) {
        left.unit = TimeLeft::Unit::Seconds;
        left.seconds = static_cast<int>(std::lround(seconds / 5) * 5);
        return left;
    }
    const long minutes = std::max(1L, std::lround(seconds / 60));
    if (minutes < 90) {
        left.unit = TimeLeft::Unit::Minutes;
        left.minutes = static_cast<int>(minutes);
        return left;
    }
    left.unit = TimeLeft::Unit::HoursMinutes;
    left.hours = static_cast<int>(minutes / 60);
    left.minutes = static_cast<int>(minutes % 60);
    return left;
}

std::string clockText(double seconds) {
    const long whole = seconds > 0 ? static_cast<long>(seconds) : 0;
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}
