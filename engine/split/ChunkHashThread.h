// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A hash of a whole stream's samples (FLAC's MD5) taken apart from the thread that reads
// them: the chunks' buffers are handed over in order, and a thread of its own runs the
// hash over each in that order while the encoders read the same buffers. The reader only
// waits where a chunk it joins has not been hashed yet.

#include "ChunkSamples.h"
#include "WorkerThread.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class ChunkHashThread {
  public:
    using Hash = std::function<void(const ChunkSamples&)>;

    // Without a thread from the system, hand() hashes on the caller's thread.
    explicit ChunkHashThread(Hash hash);
    ~ChunkHashThread();

    // Queues `samples`, which no one writes to any more, after those handed before; the
    // buffer is held until hashed. Returns its place in the order, from 0.
    std::int64_t hand(std::shared_ptr<const ChunkSamples> samples);
    // Returns once the buffer at `place` and every one before it is hashed; false where
    // a hash failed (out of memory), so the hash is wrong.
    bool waitFor(std::int64_t place);

  private:
    void run();
    bool hashOf(const ChunkSamples& samples);

    const Hash hash;
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable hashedMore;
    std::deque<std::shared_ptr<const ChunkSamples>> queued;
    std::int64_t handed = 0;
    std::int64_t hashed = 0;
    bool closing = false;
    bool failed = false;
    // Last: joined before what it works with goes.
    WorkerThread thread;
};
