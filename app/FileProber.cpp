// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileProber.h"


#include <algorithm>

FileProber::FileProber(std::vector<std::string> paths, unsigned threads)
    : paths(std::move(paths)), results(this->paths.size()) {
    const std::size_t count =
        std::min<std::size_t>(std::max(threads, 1u), std::max<std::size_t>(this->paths.size(), 1));
    for (std::size_t i = 0; i < count; ++i)
        workers.emplace_back(&FileProber::work, this);
}

FileProber::~FileProber() {
    cancel();
    for (std::thread& worker : workers)
        worker.join();
}

void FileProber::cancel() {
    cancelled = true;
}

void FileProber::work() {
    for (;;) {
        const std::size_t index = next++;
        if (index >= paths.size() || cancelled.load())
            return;
        const ProbeResult result = probeMedia(paths[index]);
        {
            std::lock_guard<std::mutex> guard(lock);
            results[index] = result;
        }
        ready.notify_all();
    }
}

std::optional<ProbeResult> FileProber::take(std::size_t index, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> guard(lock);
    if (index >= results.size())
        return std::nullopt;
    ready.wait_for(guard, wait, [&] { return results[index].has_value(); });
    return results[index];
}
