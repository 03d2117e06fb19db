// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileProber.h"

#include <algorithm>

// Each worker runs work(), which claims the next index from a shared counter, probes that path and
// calls done on its own thread. Cancelling only requests a stop; the destructor also joins the
// workers.
FileProber::FileProber(std::vector<std::string> paths, unsigned threads, Done done, Pace pace,
                       std::vector<ProbeOrigin> origins)
    : paths(std::move(paths)), origins(std::move(origins)), done(std::move(done)),
      pace(std::move(pace)) {
    // Read from the member, as the parameter has been moved from. Eight threads for three paths
    // give three workers; no paths still give one, which returns at once.
    const std::size_t count =
        std::min<std::size_t>(std::max(threads, 1u), std::max<std::size_t>(this->paths.size(), 1));
    workers.resize(count);
    for (WorkerThread& worker : workers)
        worker.start([this](std::stop_token stop) { work(stop); });
}

FileProber::~FileProber() {
    cancel();
    for (WorkerThread& worker : workers)
        worker.join();
}

void FileProber::cancel() {
    for (WorkerThread& worker : workers)
        worker.requestStop();
}

void FileProber::work(const std::stop_token& stop) {
    for (;;) {
        // The atomic increment gives each index to one worker only.
        const std::size_t index = next++;
        if (index >= paths.size() || stop.stop_requested())
            return;
        if (pace) {
            pace(index, stop);
            if (stop.stop_requested())
                return;
        }
        const ProbeOrigin origin = index < origins.size() ? origins[index] : ProbeOrigin::Named;
        ProbeResult result = probeMedia(paths[index], stop, origin);
        // A probe a stop cut short says nothing about the file.
        if (stop.stop_requested())
            return;
        done(index, std::move(result));
    }
}
