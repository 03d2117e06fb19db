// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fills an engine for a run the way the main window does and waits for the worker.

#include "AVConvert.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

struct TaskSpec {
    std::string input;  // empty: an unchecked row
    std::string output; // starting output name
    double start = 0;
    double duration = kClipToEnd;
};

struct Target {
    int codec = AV_CODEC_ID_MP3;
    int bitRate = 128000;
    int sampleRate = 44100;
    int channels = 2;
};

inline void prepareRun(AVConvert& engine, const std::vector<TaskSpec>& tasks,
                       const Target& target) {
    engine.setTaskCount(static_cast<int>(tasks.size()));
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        engine.inputNames[i] = tasks[i].input;
        engine.outputNames[i] = tasks[i].input.empty() ? "" : tasks[i].output;
        engine.clipStart[i] = tasks[i].start;
        engine.clipDuration[i] = tasks[i].duration;
        engine.clipEnd[i] = tasks[i].start + tasks[i].duration;
    }
    engine.audioCodecId = target.codec;
    engine.audioBitRate = target.bitRate;
    engine.sampleRate = target.sampleRate;
    engine.channels = target.channels;
    engine.videoOutputEnabled = false;
    engine.stopRequested = false;
    engine.currentTask = -1;
    engine.progressPercent = 0;
}

inline void runAndWait(AVConvert& engine, WorkerKind kind) {
    engine.startWorker(kind);
    engine.waitForWorker();
}

// Starts a run and asks it to stop once task `task` has reached `percent`.
inline void stopDuringTask(AVConvert& engine, WorkerKind kind, int task, int percent) {
    engine.startWorker(kind);
    while (!(engine.currentTask == task && engine.progressPercent >= percent) &&
           engine.workerRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    engine.stopRequested = true;
    engine.waitForWorker();
}
