// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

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

TEST(WorkerThreads, JoinsAllAndKeepsTheFirstException) {
    constexpr int kBodies = 4;
    std::atomic<bool> go{false};
    std::atomic<int> done{0};
    WorkerThreads group;
    for (int i = 0; i < kBodies; ++i)
        ASSERT_TRUE(group.add([&](std::stop_token) {
            while (!go.load())
                std::this_thread::yield();
            ++done;
        }));
    ASSERT_TRUE(group.add([](std::stop_token) { throw std::runtime_error("first"); }));
    EXPECT_EQ(group.size(), std::size_t(kBodies + 1));
    go = true;
    group.join();
    // Every body ran to its end; the one that threw ended only itself.
    EXPECT_EQ(done.load(), kBodies);
    EXPECT_EQ(group.size(), 0u);
    ASSERT_TRUE(group.firstError());
    try {
        std::rethrow_exception(group.firstError());
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "first");
    }
}

TEST(WorkerThreads, EndStopsAndJoinsEveryBody) {
    std::atomic<int> rounds{0}, ended{0};
    {
        WorkerThreads group;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(group.add([&](std::stop_token stop) {
                while (!stop.stop_requested())
                    ++rounds;
                ++ended;
            }));
        while (rounds.load() == 0)
            std::this_thread::yield();
        EXPECT_FALSE(group.firstError());
    }
    EXPECT_EQ(ended.load(), 3);
}

} // namespace
