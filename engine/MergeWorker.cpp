#include "AVConvert.h"
#include "TaskSteps.h"

#include <algorithm>

namespace {

// The whole length of the inputs to merge, in seconds, read from their headers.
double mergeLength(AVConvert& engine, int count) {
    double total = 0;
    for (int task = 0; task < count; ++task) {
        if (engine.stopRequested.load())
            break;
        const std::string& name = engine.inputNames[task];
        if (name.empty())
            continue;
        const ffmpeg::InputContextPtr input = steps::openLocalFile(name);
        if (input && avformat_find_stream_info(input.get(), nullptr) >= 0 && input->duration > 0)
            total += input->duration / 1e6;
    }
    return total > 0 ? total : engine.mergeTotalSeconds;
}

// Appends task `task` to the merged output, creating the output when no earlier task
// did; returns the task's status.
std::uint8_t mergeTask(AVConvert& engine, int task, bool& outputCreated, double total) {
    engine.progressPercent = -1;
    engine.audioPacketCount = 0;
    if (steps::openTaskInput(engine, engine.inputNames[task]) < 0)
        return kTaskFailed;
    if (!av_guess_format(nullptr, engine.outputNames[task].c_str(), nullptr))
        return kTaskFailed;
    if (!outputCreated) {
        engine.nameSuffixCounter = -1;
        std::string finalName;
        if (steps::prepareOutput(engine, engine.outputNames[task]) < 0 ||
            steps::createOutputFile(engine, engine.outputNames[task], finalName) < 0) {
            steps::releaseOutput(engine);
            return kTaskFailed;
        }
        engine.outputNames[task] = finalName;
        outputCreated = true;
    }
    steps::startClip(engine, 0, kClipToEnd);
    const auto updateProgress = [&engine, total] { steps::reportProgress(engine, total); };
    updateProgress();
    if (steps::readInput(engine, updateProgress) < 0)
        return kTaskFailed;
    return engine.stopRequested.load() ? kTaskPending : kTaskCompleted;
}

} // namespace

void mergeWorker(AVConvert* engine) {
    const int count = steps::usableTaskCount(*engine);
    for (int task = 0; task < count; ++task)
        engine->taskStatus[task] = kTaskPending;
    engine->currentTask = 0;
    if (count == 0)
        return;
    const double total = mergeLength(*engine, count);
    bool outputCreated = false;
    bool anyCompleted = false;

    // The merged file is finalised whenever the run ends, however it ends; one that
    // received nothing is removed.
    const auto finishMerge = [&]() -> bool {
        bool finished = true;
        if (outputCreated) {
            if (!anyCompleted) {
                steps::discardOutput(*engine);
            } else if (steps::finishOutput(*engine) < 0) {
                steps::discardOutput(*engine);
                finished = false;
            } else {
                engine->progressPercent = 100;
            }
        }
        steps::releaseOutput(*engine);
        outputCreated = false;
        return finished;
    };

    for (int task = 0; task < count; ++task) {
        if (engine->stopRequested.load()) {
            finishMerge();
            return;
        }
        std::uint8_t status = mergeTask(*engine, task, outputCreated, total);
        steps::closeInput(*engine);
        engine->decodedFrame.reset();
        engine->inputPacket.reset();
        anyCompleted = anyCompleted || status == kTaskCompleted;
        const bool last = task == count - 1 || engine->stopRequested.load();
        if (last && !finishMerge() && status == kTaskCompleted)
            status = kTaskFailed;
        // The status is visible before currentTask moves past the task.
        engine->taskStatus[task] = status;
        engine->currentTask = task + 1;
    }
}
