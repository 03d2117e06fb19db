// SPDX-License-Identifier: GPL-3.0-or-later
#include "AVConvert.h"
#include "ClipCursor.h"
#include "EngineErrors.h"
#include "InputSteps.h"
#include "OutputSteps.h"
#include "RunLedger.h"
#include "SamplePath.h"

#include <algorithm>

namespace {

// The whole length of the inputs to merge, in seconds, read from their headers.
double mergeLength(AVConvert& engine, int count) {
    double total = 0;
    for (int task = 0; task < count; ++task) {
        if (engine.stopRequested.load())
            break;
        const ProbeResult probe = probeMedia(engine.inputNames[task]);
        if (probe.code == kProbeOk && probe.info.durationMicroseconds > 0)
            total += probe.info.durationMicroseconds / 1e6;
    }
    return total > 0 ? total : engine.mergeTotalSeconds;
}

// The one pipeline of a merge: one output and one encoder for the whole merged file, so
// the inputs follow each other without gaps.
class Merge {
  public:
    Merge(AVConvert& engine, int count)
        : engine(engine), count(count), ledger(engine, count),
          pipeline(targetFormatOf(engine), engine.stopRequested),
          total(mergeLength(engine, count)) {}

    void run() {
        for (int task = 0; task < count; ++task) {
            if (engine.stopRequested.load())
                break;
            const std::uint8_t status = mergeTask(task);
            pipeline.endInput();
            const int error = pipeline.firstError;
            pipeline.firstError = 0;
            if (status == kTaskCompleted)
                merged.push_back(task);
            if (writeError != 0) {
                // The merged file cannot be finished: nothing of the merge remains.
                ledger.end(task, kTaskFailed, error);
                failMerge(writeError);
                for (int later = task + 1; later < count; ++later)
                    ledger.end(later, kTaskFailed, writeError);
                return;
            }
            const bool last = task == count - 1 || engine.stopRequested.load();
            if (last && !finish()) {
                ledger.end(task, kTaskFailed, status == kTaskCompleted ? writeError : error);
                failMerge(writeError);
                return;
            }
            ledger.end(task, status, error);
        }
        // A stop before the next task: the merged file is finalised as it stands.
        if (outputCreated && !finish())
            failMerge(writeError);
    }

  private:
    // Appends task `task` to the merged output, creating the output when no earlier task
    // did; returns the task's status.
    std::uint8_t mergeTask(int task) {
        ledger.progress(task, -1);
        int result = steps::openTaskInput(pipeline, engine.inputNames[task]);
        if (result >= 0 && !av_guess_format(nullptr, engine.outputNames[task].c_str(), nullptr))
            result = AVERROR_MUXER_NOT_FOUND;
        if (result >= 0 && !outputCreated) {
            std::string finalName;
            result = steps::prepareOutput(pipeline, engine.outputNames[task]);
            if (result >= 0)
                result = steps::createOutputFile(pipeline, engine.outputNames[task], finalName);
            if (result < 0) {
                pipeline.endOutput();
            } else {
                engine.outputNames[task] = finalName;
                outputCreated = true;
                creator = task;
                engine.mergedTask = task;
            }
        }
        if (result < 0) {
            pipeline.fail(result);
            return kTaskFailed;
        }
        steps::startClip(pipeline, 0, kClipToEnd);
        // The merged output's progress: the pipeline's clock runs over all inputs.
        const auto updateProgress = [&] { ledger.progress(task, percentOf(pipeline, total)); };
        updateProgress();
        result = steps::readInput(pipeline, updateProgress);
        if (result < 0) {
            pipeline.fail(result);
            // An input that cannot be read on fails alone; one the merged file cannot
            // take ends the merge.
            if (!steps::isReadFailure(result))
                writeError = result;
            return kTaskFailed;
        }
        if (pipeline.stopped())
            return kTaskPending;
        // An input whose audio stream gives no sound adds nothing to the merged file; it
        // fails as it would when converted alone.
        if (pipeline.clip.samplesQueued == 0) {
            pipeline.fail(kErrorNothingInRange);
            return kTaskFailed;
        }
        return kTaskCompleted;
    }

    // Finalises the merged file; false when that fails (writeError says why).
    bool finish() {
        if (!outputCreated)
            return true;
        outputCreated = false;
        const int result = steps::finishOutput(pipeline);
        if (result < 0) {
            writeError = result;
            steps::discardOutput(pipeline);
            pipeline.endOutput();
            return false;
        }
        // A merge that was not stopped and took nothing from any input leaves no file.
        if (merged.empty() && !engine.stopRequested.load()) {
            steps::discardOutput(pipeline);
            pipeline.endOutput();
            engine.mergedTask = -1;
            return true;
        }
        pipeline.endOutput();
        engine.progressPercent = 100;
        return true;
    }

    // The merged file is gone: every task that went into it fails with the reason.
    void failMerge(int error) {
        if (outputCreated) {
            steps::discardOutput(pipeline);
            pipeline.endOutput();
            outputCreated = false;
        }
        engine.mergedTask = -1;
        for (int task : merged)
            ledger.failAfterEnd(task, error);
        if (creator >= 0)
            ledger.failAfterEnd(creator, error);
    }

    AVConvert& engine;
    const int count;
    RunLedger ledger;
    TaskPipeline pipeline;
    const double total;
    bool outputCreated = false;
    int creator = -1;
    std::vector<int> merged; // tasks whose audio went into the merged file
    int writeError = 0;
};

} // namespace

void mergeWorker(AVConvert* engine) {
    const int count = std::min<int>(std::max(engine->taskCount, 0), engine->taskStatus.size());
    engine->mergedTask = -1;
    Merge merge(*engine, count);
    if (count > 0)
        merge.run();
}
