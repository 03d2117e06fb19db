// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileProber.h"

#include <algorithm>

FileProber::FileProber(std::vector<std::string> paths, unsigned threads)
    : paths(std::move(paths)), results(this->paths.size()) {
    const std::size_t count =
        std::min<std::size_t>(std::max(threads, 1u), std::max<std::size_t>(this->paths.size(), 1));
    workers.resize(count);
    for (WorkerThread& worker : workers)
        worker.start([this](std::stop_token stop) { work(stop); });
}

FileProber::~FileProber() {
    cancel();
}

void FileProber::cancel() {
    for (WorkerThread& worker : workers)
        worker.requestStop();
}

void FileProber::work(const std::stop_token& stop) {
    for (;;) {
        const std::size_t index = next++;
        if (index >= paths.size() || stop.stop_requested())
            return;
        const ProbeResult result = probeMedia(paths[index], stop);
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
