// SPDX-License-Identifier: GPL-3.0-or-later
#include "AVConvert.h"
#include "ClipCursor.h"
#include "EngineErrors.h"
#include "InputSteps.h"
#include "NameTurns.h"
#include "OutputSteps.h"
#include "RunLedger.h"
#include "SamplePath.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Converts task `task` into its own file; returns its final status.
std::uint8_t convertTask(AVConvert& engine, RunLedger& ledger, NameTurns& turns, int task,
                         TaskPipeline& pipeline) {
    NameTurn turn(turns, task);
    ledger.progress(task, -1);
    int result = steps::openTaskInput(pipeline, engine.inputNames[task]);
    if (result >= 0)
        result = steps::prepareOutput(pipeline, engine.outputNames[task]);
    if (result < 0) {
        pipeline.fail(result);
        return kTaskFailed;
    }
    std::string finalName;
    turn.wait();
    result = steps::createOutputFile(pipeline, engine.outputNames[task], finalName);
    turn.pass();
    if (result < 0) {
        pipeline.fail(result);
        return kTaskFailed;
    }
    engine.outputNames[task] = finalName;

    const double start = engine.clipStart[task];
    const double duration = engine.clipDuration[task];
    steps::startClip(pipeline, start, duration);
    engine.clipStart[task] = 0; // the start is consumed by the seek

    // A whole-file task is measured against what is left of the input after the start.
    double total = duration;
    if (!std::isfinite(duration)) {
        const std::int64_t length = pipeline.input.durationMicroseconds;
        total = length > 0 ? length / 1e6 - start : 0;
    }
    const auto updateProgress = [&] { ledger.progress(task, percentOf(pipeline, total)); };
    updateProgress();
    result = steps::readInput(pipeline, updateProgress);
    if (result < 0) {
        // A task that cannot write or read on has no output worth keeping.
        pipeline.fail(result);
        steps::discardOutput(pipeline);
        return kTaskFailed;
    }
    result = steps::finishOutput(pipeline);
    // A range that asked for audio but found none (a start past the end of the input)
    // is not a success; an explicitly empty range is.
    if (result >= 0 && pipeline.clip.samplesQueued == 0 && duration > 0 && !pipeline.stopped())
        result = kErrorNothingInRange;
    if (result < 0) {
        pipeline.fail(result);
        steps::discardOutput(pipeline);
        return kTaskFailed;
    }
    ledger.progress(task, 100);
    return pipeline.stopped() ? kTaskPending : kTaskCompleted;
}

} // namespace

void convertWorker(AVConvert* engine) {
    const int count = std::min<int>(std::max(engine->taskCount, 0), engine->taskStatus.size());
    RunLedger ledger(*engine, count);
    NameTurns turns;
    const TargetFormat target = targetFormatOf(*engine);
    std::atomic<int> nextTask{0};

    // Each pipeline takes the next task in index order until none is left or a stop is
    // requested; a stop leaves the tasks not yet taken pending.
    const auto runPipelines = [&] {
        try {
            for (;;) {
                if (engine->stopRequested.load())
                    return;
                const int task = nextTask.fetch_add(1);
                if (task >= count)
                    return;
                std::uint8_t status = kTaskFailed;
                int error = 0;
                {
                    // Released before the status shows, so the output is complete by then.
                    TaskPipeline pipeline(target, engine->stopRequested);
                    status = convertTask(*engine, ledger, turns, task, pipeline);
                    error = pipeline.firstError;
                }
                ledger.end(task, status, error);
            }
        } catch (...) {
            // Nothing may escape a thread; the task stays pending.
        }
    };
    const int jobs = std::clamp(engine->jobs, 1, std::max(count, 1));
    std::vector<std::thread> others;
    others.reserve(jobs - 1);
    for (int i = 1; i < jobs; ++i) {
        // Without the threads the system will not give, the run goes on with fewer.
        try {
            others.emplace_back(runPipelines);
        } catch (const std::system_error&) {
            break;
        }
    }
    runPipelines();
    for (std::thread& thread : others)
        thread.join();
}
