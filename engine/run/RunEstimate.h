// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time a run has been working and the time it still needs. The estimate comes from the
// share of the work done (seconds of input converted against the run's total) and the
// working time since the first work showed; paused time counts for neither. It is smoothed, so the
// figure moves down steadily instead of jumping with every tick. Times are the caller's monotonic
// clock in seconds, so the estimate can be followed on simulated time.

#include <optional>
#include <string>

class RunEstimate {
  public:
    // A new run, working from `now`.
    void start(double now);
    void pause(double now);
    void resume(double now);
    bool paused() const { return pausedAt.has_value(); }

    // The share of the work done at `now`, 0..1.
    void update(double now, double fraction);

    // Seconds the run has been working at `now`, paused time left out.
    double elapsed(double now) const;
    // Seconds still needed; none until enough work is done to tell.
    std::optional<double> remaining() const { return estimate; }

  private:
    double startedAt = 0;
    double pausedSeconds = 0;
    std::optional<double> pausedAt;
    double lastElapsed = 0;
    // When the first work showed (working seconds, share done): the rate is measured from
    // there, so the opening of the first files does not weigh on it.
    std::optional<double> firstWorkAt;
    double firstFraction = 0;
    std::optional<double> estimate;
};

// The time left as a person reads it: "a few seconds" under 10 s, then seconds in fives
// under a minute, whole minutes under 90 minutes, hours and minutes past that.
struct TimeLeft {
    enum class Unit { FewSeconds, Seconds, Minutes, HoursMinutes };
    Unit unit = Unit::FewSeconds;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
TimeLeft roundedTimeLeft(double seconds);

// Elapsed time as "0:42", "12:05" or "1:02:05" (whole seconds, cut down).
std::string clockText(double seconds);
