// SPDX-License-Identifier: GPL-3.0-or-later
#include "AVConvert.h"

AVConvert::AVConvert() {
    // The engine reports through result codes and statuses only; FFmpeg's own
    // messages would reach the user's terminal.
    av_log_set_level(AV_LOG_QUIET);
}

AVConvert::~AVConvert() {
    // The worker must not outlive the fields it works on.
    stopRequested = true;
    pauseGate.resume();
    waitForWorker();
}

int AVConvert::probe() {
    waitForWorker();
    const ProbeResult result = probeMedia(probePath);
    mediaInfo = result.info;
    return result.code;
}

void AVConvert::setTaskCount(int count) {
    waitForWorker();
    const auto size = static_cast<std::size_t>(count < 0 ? 0 : count);
    taskCount = static_cast<int>(size);
    inputNames.assign(size, std::string());
    outputNames.assign(size, std::string());
    taskStatus = std::vector<std::atomic<std::uint8_t>>(size);
    taskError = std::vector<std::atomic<int>>(size);
    taskProgress = std::vector<std::atomic<int>>(size);
    taskNotes = std::vector<std::atomic<int>>(size);
    taskSecondsDone = std::vector<std::atomic<double>>(size);
    taskSecondsTotal = std::vector<std::atomic<double>>(size);
    taskLoudness.assign(size, Loudness{});
    taskDamage.assign(size, SourceDamage{});
    for (std::size_t i = 0; i < size; ++i) {
        taskStatus[i] = kTaskPending;
        taskError[i] = 0;
        taskProgress[i] = -1;
        taskNotes[i] = 0;
        taskSecondsDone[i] = -1;
        taskSecondsTotal[i] = 0;
    }
    clipStart.assign(size, 0.0);
    clipEnd.assign(size, 0.0);
    clipDuration.assign(size, 0.0);
    taskTags.assign(size, TaskTags());
    taskOrder.clear();
}

void AVConvert::startWorker(WorkerKind kind) {
    waitForWorker();
    pauseGate.resume();
    workerActive = true;
    // The run stops through stopRequested, which the window and the CLI set.
    worker.start([this, kind](std::stop_token) {
        // A failure inside shows as task statuses; the end is signalled either way.
        try {
            if (kind == WorkerKind::Convert)
                convertWorker(this);
            else
                mergeWorker(this);
        } catch (...) {
        }
        {
            std::lock_guard lock(workerEndMutex);
            workerActive = false;
        }
        workerEnded.notify_all();
    });
}

void AVConvert::waitForWorker() {
    worker.join();
}

bool AVConvert::waitForWorkerFor(std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(workerEndMutex);
        if (!workerEnded.wait_for(lock, timeout, [this] { return !workerActive.load(); }))
            return false;
    }
    waitForWorker();
    return true;
}
