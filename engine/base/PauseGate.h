// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Holds the worker threads of a run while the user has paused it. A pipeline calls hold()
// between packets; while paused it waits there with its input and output open, and goes on
// where it left off once resumed. A stop always lets it go, so a paused run can be stopped.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class PauseGate {
  public:
    void pause();
    void resume();
    bool paused() const { return held.load(); }
    // How many threads wait in hold() now: once every running pipeline is there, nothing
    // of the run moves until Resume.
    int waiting() const { return waitingThreads.load(); }
    // Returns at once when not paused; otherwise once resumed or `stop` is set.
    void hold(const std::atomic<bool>& stop) const;
    // Called by every hold() first, on the pipeline's thread, so a caller can step a run
    // packet by packet (tests pace a run this way instead of racing it). Set it before a
    // run starts; it may be called from several threads at once. Empty by default.
    void setPace(std::function<void(const std::atomic<bool>& stop)> pace) {
        this->pace = std::move(pace);
    }

  private:
    std::function<void(const std::atomic<bool>& stop)> pace;
    std::atomic<bool> held{false};
    mutable std::atomic<int> waitingThreads{0};
    mutable std::mutex mutex;
    mutable std::condition_variable resumed;
};
