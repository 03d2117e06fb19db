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
// FLAC's chunks cost nothing at their seams, so they are short: the samples and frames
// held for each encoder stay small, and the last chunk's encoder finishes soon after
// the reader.
constexpr double kFlacChunkSeconds = 5;
// A chunk's samples, counted at four bytes each, stay within this: with one chunk being
// encoded and one waiting for each encoder, an encoder holds under 8 MiB.
constexpr double kChunkSampleBytes = 7 << 20;

// Measured on an hour of 16-bit stereo: the split reader and its MD5 thread each keep up
// with about 4,800x real time, a FLAC encoder at levels 0 to 5 with about 800x, at 6 to 8
// with 400-550x. Split, FLAC takes about 1.3x one encoder's processor time (the MD5 is
// taken twice: FFmpeg's FLAC encoder always takes its own) for 0.64x of its time on two
// cores, 0.53x on three and 0.37x on four; two cores stay on one encoder.
constexpr int kFlacEncodersFed = 7;
constexpr int kFlacEncodersFedSlow = 12;
constexpr int kFewestFlacEncoders = 3;

} // namespace

int usableCores() {
    // A process started under taskset or in a container limited to some cores gets as
    // many encoders as it has cores, not as the machine has.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool chunksJoin(int codecId) {
    switch (codecId) {
    case AV_CODEC_ID_MP3:  // the bit reservoir is re-packed across each seam
    case AV_CODEC_ID_FLAC: // independent frames, renumbered
    case AV_CODEC_ID_OPUS: // fixed frames whose decoder state converges after the pre-roll
        return true;
    // Vorbis chooses its block sizes as it goes, so its packets lie on no fixed grid: two
    // encoders line up only where their block decisions happen to coincide, which nothing
    // makes sure of within a seam's reach. WMA's encoder is as fast as the reader, and WAV
    // has no encoder worth sharing out. FFmpeg's AAC encoder steers its quantiser by the
    // bits of the frames before: a fresh encoder takes ten seconds of sound and more to
    // settle where one encoder stands (its noise is up to 15 dB higher until then), so a
    // pre-roll long enough to hide it would cost about as much as the chunk itself.
    default:
        return false;
    }
}

int splitInstances(bool enabled, int codecId, double taskSeconds, int tasksAtOnce, int cores) {
    if (!enabled || !chunksJoin(codecId) || !(taskSeconds > kShortestSplitSeconds))
        return 1;
    // No more encoders than the sound has chunks: the others would only wait, each with
    // its buffers (a three-minute file has nine chunks, whatever the cores).
    const int chunks = static_cast<int>(std::ceil(taskSeconds / kChunkSeconds));
    const int instances = std::min(cores / std::max(tasksAtOnce, 1), chunks);
    return instances >= 2 ? instances : 1;
}

int encodersFed(int codecId, int compressionLevel, int instances) {
    if (codecId != AV_CODEC_ID_FLAC || instances <= 1)
        return instances;
    if (instances < kFewestFlacEncoders)
        return 1;
    return std::min(instances, compressionLevel >= 6 ? kFlacEncodersFedSlow : kFlacEncodersFed);
}

SplitLayout splitLayout(int codecId, int frameSamples, int sampleRate, int channels) {
    SplitLayout layout;
    layout.frameSamples = frameSamples;
    const bool flac = codecId == AV_CODEC_ID_FLAC;
    const double byTime = (flac ? kFlacChunkSeconds : kChunkSeconds) * sampleRate / frameSamples;
    const double byMemory = kChunkSampleBytes / (4.0 * std::max(channels, 1) * frameSamples);
    layout.seamFrames = 1;
    if (!flac) {
        // Transform codecs: the frames a chunk keeps were encoded with the history one
        // encoder would have had, and the seam is chosen among a few frames.
        layout.prerollFrames = 32;
        layout.seamFrames = 12;
        // The encoder's last frames know that its input ends; the seam keeps clear of them.
        layout.overlapFrames = layout.seamFrames + 4;
    }
    const int fewest = std::max(4 * (layout.prerollFrames + layout.overlapFrames), 1);
    layout.chunkFrames = std::max(fewest, static_cast<int>(std::min(byTime, byMemory)));
    return layout;
}
