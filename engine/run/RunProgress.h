// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far a run has come, read from the engine object's per-task fields while the worker
// runs: seconds of input done against the run's total, and the tasks ended and running.

#include "AVConvert.h"

struct RunProgress {
    double secondsDone = 0;
    double secondsTotal = 0;
    int tasks = 0;   // of the run (the rows taking part)
    int ended = 0;   // completed, failed, stopped or skipped
    int running = 0; // taken up by a pipeline and not ended

    // The share of the work done, 0..1; by tasks where no length is known.
    double fraction() const;
};

// A task that has ended counts as whole: what a failed or skipped one did not do is no
// longer to be done.
RunProgress runProgressOf(const AVConvert& engine);

// The progress of task `task` in percent, 0..100, while a pipeline works on it; -1 when
// it is not running (not taken up yet, or ended).
int runningPercentOf(const AVConvert& engine, int task);
