// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunRequest.h"

#include "SplitPlan.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::optional<double> rowEnd(double end, std::int64_t length) {
    if (end == static_cast<double>(length))
        return std::nullopt;
    return end;
}

int defaultJobs() {
    // A few more than the cores: a batch of as many equal files as cores plus one then
    // runs in one round, the cores sharing the last ones, instead of ending on one alone.
    // The cores are those the process may run on (taskset, a container's limit).
    const int cores = usableCores();
    return cores + cores / 4 + 1;
}

namespace {

// The task indexes, longest range first; a task of unknown length counts as the longest,
// and equal ones keep their order.
std::vector<int> longestFirst(const std::vector<TaskSpec>& tasks) {
    std::vector<double> seconds(tasks.size());
    for (std::size_t j = 0; j < tasks.size(); ++j) {
        const TaskSpec& task = tasks[j];
        const double end = task.end           ? *task.end
                           : task.length >= 0 ? static_cast<double>(task.length)
                                              : kClipToEnd;
        seconds[j] = task.input.empty() ? 0 : end - task.start;
    }
    std::vector<int> order(tasks.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return seconds[a] > seconds[b]; });
    return order;
}

} // namespace

void fillEngine(AVConvert& engine, const RunRequest& request) {
    const int count = static_cast<int>(request.tasks.size());
    engine.setTaskCount(count);
    engine.totalTasks = 0;
    engine.mergeTotalSeconds = 0;
    for (int j = 0; j < count; ++j) {
        const TaskSpec& task = request.tasks[j];
        if (task.input.empty())
            continue;
        ++engine.totalTasks;
        engine.inputNames[j] = task.input;
        engine.outputNames[j] = task.output;
        engine.clipStart[j] = task.start;
        engine.taskTags[j] = task.tags;
        const bool toEnd = !task.end || !std::isfinite(*task.end);
        engine.clipEnd[j] = toEnd ? kClipToEnd : *task.end;
        engine.clipDuration[j] = toEnd ? kClipToEnd : *task.end - task.start;
        const double end = toEnd ? static_cast<double>(task.length) : *task.end;
        if (end > task.start) {
            engine.mergeTotalSeconds += static_cast<int>(end - task.start);
            engine.taskSecondsTotal[j] = end - task.start;
        }
    }
    engine.taskOrder = longestFirst(request.tasks);
    engine.jobs = request.kind == WorkerKind::Merge ? 1
                  : request.jobs > 0                ? request.jobs
                                                    : defaultJobs();
    engine.skipExisting = request.skipExisting;
    engine.makeFolders = request.makeFolders;
    engine.covers = request.covers;
    engine.cueSheet = request.cueSheet;
    engine.mergedTask = -1;
    engine.stopRequested = false;
    engine.currentTask = -1;
    engine.progressPercent = 0;
}
