// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loudness meter that measures on a thread of its own, so metering a conversion costs
// the conversion's thread little more than copying the samples: the K-weighting and the
// true-peak interpolation run beside the encoder. The samples wait in a bounded queue; a
// feeder that outruns the meter waits for it. Fed and finished by one thread (the task's).

#include "LoudnessMeter.h"
#include "WorkerThread.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class MeterThread {
  public:
    MeterThread() = default;
    ~MeterThread() { finish(); }
    MeterThread(const MeterThread&) = delete;
    MeterThread& operator=(const MeterThread&) = delete;

    // As LoudnessMeter::start; also starts the thread. False (and nothing measured) when
    // the meter or the thread cannot be made.
    bool start(const AVChannelLayout& layout, int sampleRate,
               Metering metering = Metering::TruePeak);
    // As LoudnessMeter::add.
    void add(const std::uint8_t* const* planes, AVSampleFormat format, int count);
    // Waits until every sample added is measured and ends the thread. The meter's result
    // and the meter itself are ready after it.
    void finish();

    // Valid after finish().
    Loudness result() const { return meter.result(); }
    LoudnessMeter takeMeter() { return std::move(meter); }

  private:
    void run();
    void handOver();

    LoudnessMeter meter;
    int channels = 0;
    WorkerThread thread;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<float> converted;          // the samples of one add(), interleaved
    std::vector<float> filling;            // the block being filled, on the feeding thread
    std::deque<std::vector<float>> queue;  // interleaved blocks waiting for the meter
    std::vector<std::vector<float>> spare; // measured blocks, for reuse
    bool ending = false;
    bool lost = false; // the meter's thread ended early
};
