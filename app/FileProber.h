// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Probes a list of files on worker threads with the engine's probe, while the
// user-interface thread takes the results in list order and adds the rows. Plain C++.

#include "MediaProbe.h"
#include "WorkerThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FileProber {
  public:
    // Starts probing at once, on up to `threads` threads (at least one).
    FileProber(std::vector<std::string> paths, unsigned threads);
    // Stops the probes under way (also one blocked on a slow file) and waits for them.
    ~FileProber();
    FileProber(const FileProber&) = delete;
    FileProber& operator=(const FileProber&) = delete;

    // The result of file `index`, waiting at most `wait` for it; none when not ready yet.
    std::optional<ProbeResult> take(std::size_t index, std::chrono::milliseconds wait);
    // Files not yet started are left alone, and probes under way give up.
    void cancel();

  private:
    void work(const std::stop_token& stop);

    std::vector<std::string> paths;
    std::vector<std::optional<ProbeResult>> results;
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::condition_variable ready;
    std::vector<WorkerThread> workers; // last: stopped and joined before the rest goes
};
