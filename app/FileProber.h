// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Probes a list of files on worker threads with the engine's probe and hands each result,
// as it is ready, to a callback on the worker thread that made it. Plain C++.

#include "MediaProbe.h"
#include "WorkerThread.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

class FileProber {
  public:
    // Called on a worker thread, once per file probed, in no particular order.
    using Done = std::function<void(std::size_t index, ProbeResult result)>;
    // Called on a worker thread before each file's probe; it may hold the probe back (until
    // `stop` is requested at the latest). Empty: every file is probed at once.
    using Pace = std::function<void(std::size_t index, const std::stop_token& stop)>;

    // Starts probing at once, on up to `threads` threads (at least one). `origins` holds
    // each path's origin (MediaProbe.h); empty: every path was named.
    FileProber(std::vector<std::string> paths, unsigned threads, Done done, Pace pace = {},
               std::vector<ProbeOrigin> origins = {});
    // Stops the probes under way (also one blocked on a slow file) and waits for them; no
    // callback runs after it.
    ~FileProber();
    FileProber(const FileProber&) = delete;
    FileProber& operator=(const FileProber&) = delete;

    // Files not yet started are left alone, and probes under way give up.
    void cancel();

  private:
    void work(const std::stop_token& stop);

    std::vector<std::string> paths;
    std::vector<ProbeOrigin> origins;
    Done done;
    Pace pace;
    std::atomic<std::size_t> next{0};
    std::vector<WorkerThread> workers; // last: stopped and joined before the rest goes
};
