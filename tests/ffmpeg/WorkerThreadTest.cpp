// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

// A body that works until it is told to stop.
struct Loop {
    std::atomic<int>& rounds;
    std::atomic<bool>& ended;
    void operator()(std::stop_token stop) const {
        while (!stop.stop_requested())
            ++rounds;
        ended = true;
    }
};

TEST(WorkerThread, StopsJoinsAndOutlivesAThrowingBody) {
    std::atomic<int> rounds{0};
    std::atomic<bool> firstEnded{false}, secondEnded{false};
    {
        WorkerThread worker(Loop{rounds, firstEnded});
        while (rounds.load() == 0)
            std::this_thread::yield();
        // Starting anew stops and joins the body running.
        worker.start(Loop{rounds, secondEnded});
        EXPECT_TRUE(firstEnded);
        EXPECT_TRUE(worker.running());
    }
    // The owner's end stopped and joined the second body.
    EXPECT_TRUE(secondEnded);

    // An exception ends its body only; the process and the owner carry on.
    WorkerThread thrower([](std::stop_token) { throw std::runtime_error("lost"); });
    thrower.join();
    EXPECT_FALSE(thrower.running());
}

} // namespace
