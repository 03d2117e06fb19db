// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterThread.h"

#include <system_error>

namespace {

// Samples are handed over in blocks of about a tenth of a second at 44.1 kHz, so the two
// threads wake each other ten times a second; two waiting blocks keep the meter busy. A
// measuring pass decodes faster than it meters, so its queue stays full: more or longer
// blocks would only hold memory (16 tasks at once held 27 MiB with eight of a third of a
// second).
constexpr std::size_t kBlockSamples = 4096;
constexpr std::size_t kMostWaitingBlocks = 2;

} // namespace

bool MeterThread::start(const AVChannelLayout& layout, int sampleRate, Metering metering) {
    finish();
    ending = false;
    lost = false;
    channels = layout.nb_channels;
    if (!meter.start(layout, sampleRate, metering))
        return false;
    try {
        // The meter ends when finish() says so: it measures what was added to the end.
        thread.start([this](std::stop_token) {
            try {
                run();
            } catch (...) {
                // Out of memory: the feeder must not wait for a meter that is gone.
                const std::lock_guard lock(mutex);
                lost = true;
                changed.notify_all();
            }
        });
    } catch (const std::system_error&) {
        meter = LoudnessMeter();
        return false;
    }
    return true;
}

void MeterThread::add(const std::uint8_t* const* planes, AVSampleFormat format, int count) {
    if (!thread.running() || count <= 0)
        return;
    if (!LoudnessMeter::toInterleaved(planes, format, channels, count, 0, converted))
        return;
    filling.insert(filling.end(), converted.begin(), converted.end());
    if (filling.size() >= kBlockSamples * std::size_t(std::max(channels, 1)))
        handOver();
}

// Queues the block being filled for the meter and starts a new one.
void MeterThread::handOver() {
    if (filling.empty())
        return;
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return lost || queue.size() < kMostWaitingBlocks; });
    if (lost) {
        filling.clear();
        return;
    }
    queue.push_back(std::move(filling));
    filling.clear();
    if (!spare.empty()) {
        filling = std::move(spare.back());
        spare.pop_back();
        filling.clear();
    }
    changed.notify_all();
}

void MeterThread::finish() {
    if (!thread.running())
        return;
    handOver();
    {
        std::lock_guard lock(mutex);
        ending = true;
    }
    changed.notify_all();
    thread.join();
    // A meter that lost samples has no result rather than a wrong one.
    if (lost)
        meter = LoudnessMeter();
    queue.clear();
    spare.clear();
    filling.clear();
}

void MeterThread::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return ending || !queue.empty(); });
        if (queue.empty())
            return; // ending, and everything is measured
        std::vector<float> block = std::move(queue.front());
        queue.pop_front();
        changed.notify_all();
        lock.unlock();
        meter.addInterleaved(block.data(), int(block.size() / std::max(channels, 1)));
        lock.lock();
        spare.push_back(std::move(block));
    }
}
