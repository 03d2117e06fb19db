// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterThread.h"

#include <system_error>

namespace {

// About a second and a half of sound at 44.1 kHz in blocks as the sample path hands them on.
constexpr std::size_t kMostWaitingBlocks = 64;

} // namespace

// Meters sound on a separate thread. add() interleaves samples into a block and queues it; run()
// takes blocks in order, meters them and returns the buffers to spare for reuse. One mutex guards
// the queue, the spares and the ending flag, and finish() joins the thread once the queue is
// empty.
bool MeterThread::start(const AVChannelLayout& layout, int sampleRate) {
    finish();
    ending = false;
    channels = layout.nb_channels;
    if (!meter.start(layout, sampleRate))
        return false;
    try {
        thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        meter = LoudnessMeter();
        return false;
    }
    return true;
}

void MeterThread::add(const std::uint8_t* const* planes, AVSampleFormat format, int count) {
    if (!thread.joinable() || count <= 0)
        return;
    std::vector<float> block;
    {
        std::lock_guard lock(mutex);
        if (!spare.empty()) {
            block = std::move(spare.back());
            spare.pop_back();
        }
    }
    if (!LoudnessMeter::toInterleaved(planes, format, channels, count, 0, block))
        return;
    std::unique_lock lock(mutex);
    // Holds the caller back while 64 blocks wait, which bounds the memory when metering falls
    // behind.
    changed.wait(lock, [this] { return queue.size() < kMostWaitingBlocks; });
    queue.push_back(std::move(block));
    changed.notify_all();
}

void MeterThread::finish() {
    if (!thread.joinable())
        return;
    {
        std::lock_guard lock(mutex);
        ending = true;
    }
    changed.notify_all();
    thread.join();
    queue.clear();
    spare.clear();
}

void MeterThread::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return ending || !queue.empty(); });
        // Tests the queue, not ending, so blocks still waiting at finish() are measured.
        if (queue.empty())
            return; // ending, and everything is measured
        std::vector<float> block = std::move(queue.front());
        queue.pop_front();
        changed.notify_all();
        lock.unlock();
        // Metered unlocked, so add() can queue meanwhile. 2048 floats in 2 channels count as 1024
        // samples.
        meter.addInterleaved(block.data(), int(block.size() / std::max(channels, 1)));
        lock.lock();
        spare.push_back(std::move(block));
    }
}
