// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunLedger.h"

#include <algorithm>

// Builds a pipeline's target from the engine's settings and writes each task's state into the
// engine's per-task arrays. A task passes through begin, then progress and seconds, then end.
// Tasks may end in any order, but the leading count moves only over an unbroken row of ended ones,
// and the overall percentage follows the task at that count.
TargetFormat targetFormatOf(const AVConvert& engine) {
    return {engine.audioCodecId, engine.audioBitRate, engine.sampleRate, engine.channels,
            engine.audioQuality, engine.sampleBits,   engine.copySound,  engine.covers};
}

int percentOf(const TaskPipeline& pipeline, double total) {
    if (total <= 0)
        return 0;
    const double clock = pipeline.output.audioClock;
    // The cast cuts down: 59.9 s of 60 gives 99.
    return static_cast<int>(std::min(clock * 100.0 / total, 100.0));
}

RunLedger::RunLedger(AVConvert& engine, int count) : engine(engine), ended(count, false) {
    for (int task = 0; task < count; ++task) {
        engine.taskStatus[task] = kTaskPending;
        engine.taskError[task] = 0;
        engine.taskProgress[task] = -1;
        engine.taskNotes[task] = 0;
        engine.taskSecondsDone[task] = -1;
        engine.taskDamage[task] = {};
    }
    engine.lastStartedTask = -1;
    engine.completedTasks = 0;
    engine.currentTask = 0;
}

void RunLedger::begin(int task) {
    progress(task, -1);
    engine.taskSecondsDone[task] = 0;
    engine.lastStartedTask = task;
}

void RunLedger::seconds(int task, double done, double total) {
    // A total of 0 keeps the length already stored, as a merge needs: it passes 0 here.
    if (total > 0)
        engine.taskSecondsTotal[task] = total;
    engine.taskSecondsDone[task] = std::max(done, 0.0);
}

void RunLedger::progress(int task, int percent) {
    engine.taskProgress[task] = percent;
    if (engine.currentTask.load() != task)
        return;
    // Under the lock, so an end that moves the leading count cannot be overtaken by the
    // progress of the task it has just left behind.
    std::lock_guard lock(mutex);
    if (engine.currentTask.load() == task)
        engine.progressPercent = percent;
}

void RunLedger::end(int task, std::uint8_t status, int error) {
    engine.taskError[task] = status == kTaskFailed ? error : 0;
    engine.taskStatus[task] = status;
    if (status == kTaskCompleted)
        ++engine.completedTasks;
    std::lock_guard lock(mutex);
    ended[task] = true;
    const int count = static_cast<int>(ended.size());
    const int before = leading;
    // If tasks 1 and 2 ended before task 0, the end of task 0 moves the count from 0 to 3.
    while (leading < count && ended[leading])
        ++leading;
    engine.currentTask = leading;
    if (leading != before && leading < count)
        engine.progressPercent = engine.taskProgress[leading].load();
}

void RunLedger::failAfterEnd(int task, int error) {
    // The old status is read before it is overwritten, so a second call for the same task neither
    // lowers the count again nor replaces its first error.
    if (engine.taskStatus[task] == kTaskCompleted)
        --engine.completedTasks;
    if (engine.taskStatus[task] != kTaskFailed)
        engine.taskError[task] = error;
    engine.taskStatus[task] = kTaskFailed;
}
