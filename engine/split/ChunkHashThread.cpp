// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChunkHashThread.h"

#include <system_error>
#include <utility>

// Runs a hash over buffers in the order they were handed in, on a thread of its own. hand() queues
// a buffer and wakes run(), which hashes it and raises the count that waitFor() waits on. One
// mutex guards the queue, the counts and the flags, but is not held during the hash, so hand() is
// not kept waiting by it.
ChunkHashThread::ChunkHashThread(Hash hash) : hash(std::move(hash)) {
    try {
        thread.start([this](std::stop_token) { run(); });
    } catch (const std::system_error&) {
    }
}

ChunkHashThread::~ChunkHashThread() {
    {
        // Set under the lock, so that run() cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex);
        closing = true;
    }
    work.notify_all();
    thread.join();
}

std::int64_t ChunkHashThread::hand(std::shared_ptr<const ChunkSamples> samples) {
    if (!thread.running()) {
        // Both counts rise together here, so waitFor() finds the place already hashed.
        const bool hashedWhole = hashOf(*samples);
        std::lock_guard lock(mutex);
        failed = failed || !hashedWhole;
        ++hashed;
        return handed++;
    }
    std::int64_t place = 0;
    {
        std::lock_guard lock(mutex);
        queued.push_back(std::move(samples));
        place = handed++;
    }
    work.notify_one();
    return place;
}

bool ChunkHashThread::waitFor(std::int64_t place) {
    std::unique_lock lock(mutex);
    // Places count from 0: a count of 3 covers places 0, 1 and 2.
    hashedMore.wait(lock, [&] { return hashed > place; });
    return !failed;
}

bool ChunkHashThread::hashOf(const ChunkSamples& samples) {
    try {
        hash(samples);
        return true;
    } catch (...) {
        return false; // still counted as hashed: the waiter hears of it, never waits on
    }
}

void ChunkHashThread::run() {
    for (;;) {
        std::shared_ptr<const ChunkSamples> samples;
        {
            std::unique_lock lock(mutex);
            work.wait(lock, [this] { return closing || !queued.empty(); });
            if (closing)
                return; // what is still queued is not wanted
            samples = std::move(queued.front());
            queued.pop_front();
        }
        const bool hashedWhole = hashOf(*samples);
        samples.reset(); // the buffer goes back to its pool before the reader is told
        {
            std::lock_guard lock(mutex);
            failed = failed || !hashedWhole;
            ++hashed;
        }
        hashedMore.notify_all();
    }
}
