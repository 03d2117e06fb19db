// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplitPlan.h"

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <algorithm>
#include <cmath>
#include <sched.h>
#include <thread>

namespace {

// Shorter inputs take a few seconds on one encoder; chunks would gain little.
constexpr double kShortestSplitSeconds = 60;
constexpr double kChunkSeconds = 20;
// A chunk's samples, counted at four bytes each, stay within this: with one chunk being
// encoded and one waiting for each encoder, an encoder holds under 8 MiB.
constexpr double kChunkSampleBytes = 7 << 20;

} // namespace

int usableCores() {
    // A process started under taskset or in a container limited to some cores gets as
    // many encoders as it has cores, not as the machine has.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int splitInstances(bool enabled, int codecId, double taskSeconds, int tasksAtOnce, int cores) {
    if (!enabled || codecId != AV_CODEC_ID_MP3 || !(taskSeconds > kShortestSplitSeconds))
        return 1;
    const int instances = cores / std::max(tasksAtOnce, 1);
    return instances >= 2 ? instances : 1;
}

SplitLayout splitLayout(int frameSamples, int sampleRate, int channels) {
    SplitLayout layout;
    layout.frameSamples = frameSamples;
    const double byTime = kChunkSeconds * sampleRate / frameSamples;
    const double byMemory = kChunkSampleBytes / (4.0 * std::max(channels, 1) * frameSamples);
    layout.prerollFrames = 32;
    layout.seamFrames = 12;
    // The encoder's last frames know that its input ends; the seam keeps clear of them.
    layout.overlapFrames = layout.seamFrames + 4;
    const int fewest = 4 * (layout.prerollFrames + layout.overlapFrames);
    layout.chunkFrames = std::max(fewest, static_cast<int>(std::min(byTime, byMemory)));
    return layout;
}
