#include "AVConvert.h"

#include "TaskSteps.h"

// Probes media on the caller's thread and runs conversions or merges on one worker thread, sharing
// the task arrays and atomics with it. Probing, resizing the arrays and starting a run each join
// the previous worker first, so none of them changes fields still in use.
AVConvert::AVConvert() {
    // The engine reports through result codes and statuses only; FFmpeg's own
    // messages would reach the user's terminal.
    av_log_set_level(AV_LOG_QUIET);
}

AVConvert::~AVConvert() {
    // The worker must not outlive the fields it works on.
    stopRequested = true;
    waitForWorker();
    steps::releaseOutput(*this);
    steps::closeInput(*this);
}

int AVConvert::probe() {
    waitForWorker();
    const int result = steps::openInput(*this, probePath);
    if (result == kProbeOk)
        steps::recordMediaInfo(*this, true);
    steps::closeInput(*this);
    return result;
}

void AVConvert::setTaskCount(int count) {
    const auto size = static_cast<std::size_t>(count < 0 ? 0 : count);
    taskCount = static_cast<int>(size);
    inputNames.assign(size, std::string());
    outputNames.assign(size, std::string());
    taskStatus = std::vector<std::atomic<std::uint8_t>>(size);
    for (auto& status : taskStatus)
        status = kTaskPending;
    clipStart.assign(size, 0.0);
    clipEnd.assign(size, 0.0);
    clipDuration.assign(size, 0.0);
}

void AVConvert::startWorker(WorkerKind kind) {
    waitForWorker();
    workerActive = true;
    worker = std::thread([this, kind] {
        // Nothing may escape the thread; a failure inside shows as task statuses.
        try {
            if (kind == WorkerKind::Convert)
                convertWorker(this);
            else
                mergeWorker(this);
        } catch (...) {
        }
        workerActive = false;
    });
}

void AVConvert::waitForWorker() {
    if (worker.joinable())
        worker.join();
}
