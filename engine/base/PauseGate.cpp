// SPDX-License-Identifier: GPL-3.0-or-later
#include "PauseGate.h"

#include <chrono>

namespace {

// The stop flag is set without a notification (a signal handler, the user interface's plain
// store), so a held thread looks at it this often.
constexpr std::chrono::milliseconds kStopLook{50};

} // namespace

void PauseGate::pause() {
    std::lock_guard lock(mutex);
    held = true;
}

void PauseGate::resume() {
    {
        std::lock_guard lock(mutex);
        held = false;
    }
    resumed.notify_all();
}

void PauseGate::hold(const std::atomic<bool>& stop) const {
    if (pace)
        pace(stop);
    if (!held.load())
        return;
    std::unique_lock lock(mutex);
    ++waitingThreads;
    while (held.load() && !stop.load())
        resumed.wait_for(lock, kStopLook);
    --waitingThreads;
}
