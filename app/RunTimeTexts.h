// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the window says the times of a run: "0:42 elapsed, about 2 min left".

#include <QString>

#include <optional>

// "about 2 min left", "about 35 s left", "a few seconds left", "about 1 h 20 min left".
QString timeLeftText(double seconds);
// The dialog's time line: the working time and the time left ("estimating..." until it can
// be told); while paused it says so instead of a time left.
QString runTimeText(double elapsed, std::optional<double> left, bool paused);
// "8 s", "2 min 5 s", "1 h 2 min": how long a run took, in the summary.
QString durationText(double seconds);
