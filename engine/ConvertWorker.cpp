#include "AVConvert.h"
#include "TaskSteps.h"

#include <algorithm>
#include <cmath>

namespace {

// Converts task `task` into its own file; returns its final status.
std::uint8_t convertTask(AVConvert& engine, int task) {
    engine.audioClock = 0;
    engine.videoClock = 0;
    engine.progressPercent = -1;
    engine.audioPacketCount = 0;
    engine.nameSuffixCounter = -1;

    if (steps::openTaskInput(engine, engine.inputNames[task]) < 0)
        return kTaskFailed;
    if (steps::prepareOutput(engine, engine.outputNames[task]) < 0)
        return kTaskFailed;
    std::string finalName;
    if (steps::createOutputFile(engine, engine.outputNames[task], finalName) < 0)
        return kTaskFailed;
    engine.outputNames[task] = finalName;

    const double start = engine.clipStart[task];
    const double duration = engine.clipDuration[task];
    steps::startClip(engine, start, duration);
    engine.clipStart[task] = 0; // the start is consumed by the seek

    // A whole-file task is measured against what is left of the input after the start.
    double total = duration;
    if (!std::isfinite(duration))
        total = engine.durationMicroseconds > 0 ? engine.durationMicroseconds / 1e6 - start : 0;
    const auto updateProgress = [&engine, total] { steps::reportProgress(engine, total); };
    updateProgress();
    const int readResult = steps::readInput(engine, updateProgress);
    const int finishResult = steps::finishOutput(engine);
    // A range that asked for audio but found none (a start past the end of the input)
    // is not a success; an explicitly empty range is.
    const bool nothingFound =
        engine.clip.samplesQueued == 0 && duration > 0 && !engine.stopRequested.load();
    if (readResult < 0 || finishResult < 0 || nothingFound) {
        steps::discardOutput(engine);
        return kTaskFailed;
    }
    engine.progressPercent = 100;
    return engine.stopRequested.load() ? kTaskPending : kTaskCompleted;
}

} // namespace

void convertWorker(AVConvert* engine) {
    const int count = steps::usableTaskCount(*engine);
    for (int task = 0; task < count; ++task)
        engine->taskStatus[task] = kTaskPending;
    engine->currentTask = 0;
    for (int task = 0; task < count; ++task) {
        if (engine->stopRequested.load())
            return;
        const std::uint8_t status = convertTask(*engine, task);
        steps::releaseOutput(*engine);
        steps::closeInput(*engine);
        engine->decodedFrame.reset();
        engine->inputPacket.reset();
        // The status is visible before currentTask moves past the task.
        engine->taskStatus[task] = status;
        engine->currentTask = task + 1;
    }
}
