// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunRequest.h"

#include <algorithm>
#include <cmath>
#include <thread>

// Turns a run request into the engine's per-task values and run-wide totals. rowEnd() reports an
// end equal to the length as no end, the form fillEngine() reads as "to the end".
std::optional<double> rowEnd(double end, std::int64_t length) {
    if (end == static_cast<double>(length))
        return std::nullopt;
    return end;
}

int defaultJobs() {
    // hardware_concurrency() returns 0 when the count is unknown.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void fillEngine(AVConvert& engine, const RunRequest& request) {
    const int count = static_cast<int>(request.tasks.size());
    engine.setTaskCount(count);
    engine.totalTasks = 0;
    engine.mergeTotalSeconds = 0;
    for (int j = 0; j < count; ++j) {
        const TaskSpec& task = request.tasks[j];
        // A task without input is not counted but keeps its index, so the others stay aligned with
        // the request.
        if (task.input.empty())
            continue;
        ++engine.totalTasks;
        engine.inputNames[j] = task.input;
        engine.outputNames[j] = task.output;
        engine.clipStart[j] = task.start;
        const bool toEnd = !task.end || !std::isfinite(*task.end);
        engine.clipEnd[j] = toEnd ? kClipToEnd : *task.end;
        engine.clipDuration[j] = toEnd ? kClipToEnd : *task.end - task.start;
        const double end = toEnd ? static_cast<double>(task.length) : *task.end;
        // Each span is cut to whole seconds before adding: 1.5 to 4.2 adds 2.
        if (end > task.start)
            engine.mergeTotalSeconds += static_cast<int>(end - task.start);
    }
    // A merge gets one job whatever the request asks for.
    engine.jobs = request.kind == WorkerKind::Merge ? 1
                  : request.jobs > 0                ? request.jobs
                                                    : defaultJobs();
    engine.mergedTask = -1;
    engine.stopRequested = false;
    engine.currentTask = -1;
    engine.progressPercent = 0;
}
