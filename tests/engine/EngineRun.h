// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fills an engine for a run as the window and the command line do and waits for the worker.

#include "AVConvert.h"
#include "RunRequest.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

struct Target {
    int codec = AV_CODEC_ID_MP3;
    int bitRate = 128000;
    int sampleRate = 44100;
    int channels = 2;
    int quality = -1;
    int sampleBits = 0;
};

// The tasks of one pipeline (engine.jobs 1), whatever the worker kind.
inline void prepareRun(AVConvert& engine, const std::vector<TaskSpec>& tasks,
                       const Target& target) {
    fillEngine(engine, RunRequest{WorkerKind::Convert, tasks, 1});
    engine.audioCodecId = target.codec;
    engine.audioBitRate = target.bitRate;
    engine.sampleRate = target.sampleRate;
    engine.channels = target.channels;
    engine.audioQuality = target.quality;
    engine.sampleBits = target.sampleBits;
    engine.videoOutputEnabled = false;
}

inline void runAndWait(AVConvert& engine, WorkerKind kind) {
    engine.startWorker(kind);
    engine.waitForWorker();
}

// Runs and stops the run at the first packet at which task `task` has reached `percent`:
// the stop comes from the pipeline's own thread, so it lands there however fast the
// machine converts.
inline void stopDuringTask(AVConvert& engine, WorkerKind kind, int task, int percent) {
    engine.pauseGate.setPace([&engine, task, percent](const std::atomic<bool>&) {
        if (engine.currentTask == task && engine.progressPercent >= percent)
            engine.stopRequested = true;
    });
    engine.startWorker(kind);
    engine.waitForWorker();
    engine.pauseGate.setPace({});
}
