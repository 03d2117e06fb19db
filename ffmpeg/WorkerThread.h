// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owned worker threads: a body gets a stop token (hand it to openLocalFile, so a stop also
// ends a blocking open or read), the owner's destructor asks it to stop and joins it, and an
// exception thrown by the body ends that body, never the program. WorkerThread owns one
// body; WorkerThreads a group started one by one and joined together. The engine's worker
// and loudness meters, runOnThreads, the split's encoders and its MD5 thread
// (ChunkHashThread), the library sync's run (SyncRun), the window's file probes, the Sync
// dialog's scan (SyncScan), the clip dialog's waveform and File Information's measuring are
// owned this way; only the player's session thread differs, on purpose (PlaybackSession.h).

#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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

    // Stops and joins a body already running, then starts `body`. Throws std::system_error
    // when the system gives no thread; nothing runs then.
    template <typename Body> void start(Body&& body) {
        stopAndJoin();
        thread = std::jthread([body = std::forward<Body>(body)](std::stop_token stop) mutable {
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

// Bodies that run side by side and are joined together, each with a stop token of its own.
// The first exception a body throws is kept for the owner (firstError after join): the
// body that threw ends, the others run on.
class WorkerThreads {
  public:
    WorkerThreads() = default;
    // Asks every body to stop and waits for all of them.
    ~WorkerThreads() { stopAndJoin(); }
    // The bodies report to this object: it stays where it is.
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Starts one more `body(std::stop_token)`; false, and nothing started, when the system
    // gives no thread.
    template <typename Body> bool add(Body&& body) {
        threads.emplace_back();
        try {
            threads.back().start(
                [this, body = std::forward<Body>(body)](std::stop_token stop) mutable {
                    try {
                        body(std::move(stop));
                    } catch (...) {
                        keep(std::current_exception());
                    }
                });
        } catch (const std::system_error&) {
            threads.pop_back();
            return false;
        }
        return true;
    }
    void requestStop() {
        for (WorkerThread& thread : threads)
            thread.requestStop();
    }
    // Waits for every body; the group is empty after it and takes new bodies.
    void join() {
        for (WorkerThread& thread : threads)
            thread.join();
        threads.clear();
    }
    void stopAndJoin() {
        requestStop();
        join();
    }
    std::size_t size() const { return threads.size(); }
    // The first exception a body threw, null when none did; complete once join returned.
    std::exception_ptr firstError() const {
        const std::lock_guard lock(errorMutex);
        return error;
    }

  private:
    void keep(std::exception_ptr thrown) {
        const std::lock_guard lock(errorMutex);
        if (!error)
            error = std::move(thrown);
    }

    mutable std::mutex errorMutex;
    std::exception_ptr error;
    // Last: joined before what the bodies report to goes.
    std::vector<WorkerThread> threads;
};
