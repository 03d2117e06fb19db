// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Carries out a SyncPlan: the conversions go through the engine's convert worker (its jobs,
// pause, stop, progress, partial names and tags), each into a hidden staging name beside its
// output, which it takes only once complete; an old output is replaced only while its bytes
// are still what the manifest says. Then the copies, the covers, the playlists and the
// deletions. The manifest is written when the run begins (pending entries), every few
// seconds while it goes, and at its end, so a stopped or killed run leaves the destination
// and the manifest consistent and the next run finishes the job.
//
// Threads: the caller fills the engine's target parameters (transferToEngine, loudness),
// builds the plan, then calls start(); the run goes on its own thread, which alone drives
// the engine and writes the results. Meanwhile any thread may call stop(), pause(),
// resume(), the progress getters and the engine's per-task atomics (taskProgress,
// taskStatus, currentTask) for the conversions; results() once finished() is true.

#include "AVConvert.h"
#include "SyncPlan.h"
#include "WorkerThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

enum class SyncOutcome : std::uint8_t {
    NotDone,   // not reached (the run stopped first), or nothing to do (Keep, Stale)
    Done,      // written, replaced or deleted
    Failed,    // `reason` says why; the old output, if any, is untouched
    Stopped,   // a stop ended its conversion; nothing of it is left in the destination
    LeftAlone, // the file in the way is not the sync's (or was changed): not touched
};
const char* syncOutcomeWord(SyncOutcome outcome);

struct SyncItemResult {
    SyncOutcome outcome = SyncOutcome::NotDone;
    std::string output; // relative to the destination: the name it took (the plan's, or a
                        // copy profile's with its codec's extension)
    std::string reason;
};

// Preparing: the manifest's pending entries and the engine's tasks are being made; the
// engine's task arrays may be read only from Converting on.
enum class SyncPhase : std::uint8_t { Idle, Preparing, Converting, Copying, Finishing, Finished };

class SyncRun {
  public:
    SyncRun(AVConvert& engine, SyncOptions options, SyncPlan plan);
    ~SyncRun(); // stops nothing: waits for the run's end
    SyncRun(const SyncRun&) = delete;
    SyncRun& operator=(const SyncRun&) = delete;

    // Starts the run on its own thread and returns at once; once only. Without a thread
    // from the system the run ends at once with error() saying so.
    void start();
    // Blocks until the run has ended (false: `timeout` passed first).
    void wait();
    bool waitFor(std::chrono::milliseconds timeout);
    bool finished() const { return phaseNow.load() == SyncPhase::Finished; }

    // Ends the run soon: the conversions as a stopped convert run ends, nothing more begun.
    void stop();
    // Pause holds the conversions and the copies where they are.
    void pause() { engine.pause(); }
    void resume() { engine.resume(); }
    bool paused() const { return engine.paused(); }

    const SyncPlan& plan() const { return planned; }
    SyncPhase phase() const { return phaseNow.load(); }
    // Actions that do work (neither Keep nor Stale), and how many of them have ended.
    int totalActions() const { return workTotal; }
    int doneActions() const { return workDone.load(); }
    // The plan item of each engine task (the conversions), in task order; fixed by start().
    const std::vector<std::size_t>& taskItems() const { return itemOfTask; }

    // Per plan item, in plan order; complete once finished().
    const std::vector<SyncItemResult>& results() const { return itemResults; }
    // Why the run could not begin, could not keep its manifest or ended early; empty when
    // none of these.
    const std::string& error() const { return runError; }

    // Called on the run's thread as each action that does work ends (the command line
    // prints its line there). Set it before start().
    std::function<void(std::size_t item)> onItemEnded;
    // How often the manifest is written while the run goes.
    std::chrono::milliseconds saveEvery{2000};

  private:
    void run();
    void runToEnd();
    void endEarly(std::exception_ptr thrown);
    void finish();
    struct Impl;

    AVConvert& engine;
    SyncOptions options;
    SyncPlan planned;
    std::vector<std::size_t> itemOfTask;
    std::vector<SyncItemResult> itemResults;
    std::string runError;
    int workTotal = 0;
    std::atomic<int> workDone{0};
    std::atomic<SyncPhase> phaseNow{SyncPhase::Idle};
    std::atomic<bool> stopAsked{false};
    std::mutex endMutex;
    std::condition_variable ended;
    // Last: joined before what the run works with goes.
    WorkerThread thread;
};
