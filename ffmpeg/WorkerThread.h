// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An owned worker thread: its body gets a stop token (hand it to openLocalFile, so a stop
// also ends a blocking open or read), the owner's destructor asks it to stop and joins it,
// and an exception thrown by the body ends that body, never the program. The window's file
// probes and the clip dialog's waveform use it; the engine's worker, runOnThreads, the split
// encoders and the meter, File Information's measuring and the player's session still own
// their threads themselves.

#include <exception>
#include <functional>
#include <stop_token>
#include <thread>
#include <utility>

class WorkerThread {
  public:
    WorkerThread() = default;
    // Starts `body(std::stop_token)` on a new thread.
    template <typename Body> explicit WorkerThread(Body&& body) { start(std::forward<Body>(body)); }
    // Asks the body to stop and waits for it.
    ~WorkerThread() { stopAndJoin(); }
    WorkerThread(WorkerThread&&) noexcept = default;
    WorkerThread& operator=(WorkerThread&& other) noexcept {
        stopAndJoin();
        thread = std::move(other.thread);
        return *this;
    }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Stops and joins a body already running, then starts `body`.
    template <typename Body> void start(Body&& body) {
        stopAndJoin();
        thread = std::jthread(
            [body = std::forward<Body>(body)](std::stop_token stop) mutable {
                try {
                    body(std::move(stop));
                } catch (...) {
                    // The work is lost; what the body owned was released as it unwound.
                }
            });
    }
    // Returns at once; the body sees it at its next check of the token.
    void requestStop() { thread.request_stop(); }
    void join() {
        if (thread.joinable())
            thread.join();
    }
    void stopAndJoin() {
        requestStop();
        join();
    }
    bool running() const { return thread.joinable(); }

  private:
    std::jthread thread;
};
