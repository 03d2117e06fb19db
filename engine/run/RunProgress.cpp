// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunProgress.h"

#include <algorithm>
#include <cmath>

// Adds up the engine's per-task seconds into a snapshot for the whole run, from which the share
// done is worked out, and gives one running task's percentage straight from the engine.
double RunProgress::fraction() const {
    if (secondsTotal > 0)
        return std::clamp(secondsDone / secondsTotal, 0.0, 1.0);
    return tasks > 0 ? static_cast<double>(ended) / tasks : 0.0;
}

RunProgress runProgressOf(const AVConvert& engine) {
    RunProgress progress;
    const int count = std::min<int>(engine.taskCount, static_cast<int>(engine.taskStatus.size()));
    for (int task = 0; task < count; ++task) {
        if (engine.inputNames[task].empty())
            continue;
        ++progress.tasks;
        const double total = engine.taskSecondsTotal[task].load();
        const double done = engine.taskSecondsDone[task].load();
        progress.secondsTotal += total;
        // With two 60 s tasks, one failed and one 30 s in, 90 of 120 s count as done: 0.75.
        if (engine.taskStatus[task].load() != kTaskPending) {
            ++progress.ended;
            progress.secondsDone += total;
        } else if (done >= 0) {
            ++progress.running;
            // The cap keeps a task that runs past its length from counting for others; one of
            // unknown length adds nothing.
            progress.secondsDone += std::min(done, total);
        }
    }
    return progress;
}

int runningPercentOf(const AVConvert& engine, int task) {
    if (task < 0 || task >= static_cast<int>(engine.taskStatus.size()) ||
        engine.taskStatus[task].load() != kTaskPending)
        return -1;
    const double done = engine.taskSecondsDone[task].load();
    if (done < 0)
        return -1;
    const double total = engine.taskSecondsTotal[task].load();
    // Without a length the task's own percentage serves, with the -1 of setting up shown as 0.
    if (total <= 0)
        return std::max(engine.taskProgress[task].load(), 0);
    return static_cast<int>(std::clamp(std::floor(done * 100.0 / total), 0.0, 100.0));
}
