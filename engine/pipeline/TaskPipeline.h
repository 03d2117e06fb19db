// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working state of one conversion: its input side, its sample path and its output
// side, each owning its own FFmpeg objects. A pipeline is created, used and destroyed by
// the one worker thread that runs its task (the probe makes its own on the caller's
// thread); nothing in it is shared, so several pipelines can run at once.

#include "PauseGate.h"
#include "TargetFormat.h"
#include "TaskInput.h"
#include "TaskOutput.h"
#include "TaskSamplePath.h"

#include <atomic>
#include <string>

class TaskPipeline {
  public:
    // A pipeline of a run holds at `pauseGate` while the run is paused; one without (a probe)
    // never holds.
    TaskPipeline(const TargetFormat& target, const std::atomic<bool>& stopRequested,
                 const PauseGate* pauseGate = nullptr);
    ~TaskPipeline();
    TaskPipeline(const TaskPipeline&) = delete;
    TaskPipeline& operator=(const TaskPipeline&) = delete;

    // Keeps the first failure of the task; later ones follow from it.
    void fail(int error) {
        if (firstError == 0)
            firstError = error;
    }
    bool stopped() const { return stopRequested.load(); }
    // Waits while the run is paused (not past a stop); the read loop calls it between packets.
    void holdWhilePaused() const {
        if (pauseGate)
            pauseGate->hold(stopRequested);
    }

    // Sets up the output side for `startName` from the target format and the open input,
    // points the resampler at the encoder's format and copies the input's tags. No file
    // is created yet. 0 or a negative AVERROR / engine error code.
    int prepareOutput(const std::string& startName);
    // Encodes what is still queued (the limiter's delayed samples included), drains the
    // encoder, writes the trailer and closes the file.
    int finishOutput();

    // Releases the input side and the resampler fed by it. A merge calls it between
    // inputs; the destructor calls it for every task.
    void endInput();
    // Releases the output side; an output file still open is kept as it is.
    void endOutput();

    const TargetFormat target;
    const std::atomic<bool>& stopRequested;
    const PauseGate* const pauseGate;
    int firstError = 0;

    TaskInput input;
    TaskSamplePath samples;
    TaskOutput output;
};
