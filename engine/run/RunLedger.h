// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bookkeeping of a run that every worker shares: per-task progress and results, and
// the leading count `currentTask`, which the caller's progress tick reads. Safe to call
// from several pipelines at once.

#include "AVConvert.h"

#include <mutex>
#include <vector>

#include "TaskPipeline.h"

// The target parameters of the engine, for the pipelines of a run.
TargetFormat targetFormatOf(const AVConvert& engine);
// The written time of `pipeline` as a percentage of `total` seconds (0 when the total is
// unknown), at most 100.
int percentOf(const TaskPipeline& pipeline, double total);

class RunLedger {
  public:
    // Marks every task pending and the run started.
    RunLedger(AVConvert& engine, int count);

    // A pipeline takes `task` up: it sets up (progress -1) and is the task started last.
    void begin(int task);
    // The progress of `task`, 0..100 (-1 while it sets up).
    void progress(int task, int percent);
    // Seconds of `task`'s range written so far, against its whole length (0: unknown).
    void seconds(int task, double done, double total);
    // Records the end of `task`: error, then status, then the leading count.
    void end(int task, std::uint8_t status, int error);
    // Turns the recorded end of `task` into a failure (a merged file that was discarded).
    void failAfterEnd(int task, int error);

  private:
    AVConvert& engine;
    std::mutex mutex;
    std::vector<bool> ended;
    int leading = 0;
};
