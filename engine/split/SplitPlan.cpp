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
// encoded and one waiting for each encoder, an encoder holds under 16 MiB (chunks are up
// to twice as long where that shares the sound out evenly).
constexpr double kChunkSampleBytes = 7 << 20;
// All chunks under way at once, samples counted at four bytes.
constexpr double kChunksUnderWayBytes = 1 << 30;
// Each encoder of a split MP3 or Opus task gets at least this much sound: more encoders
// would each spend their pre-roll and buffers on a file that one fewer finishes about as
// soon.
constexpr double kSecondsPerEncoder = 30;
// A fresh AAC encoder settles within ten to fifteen seconds of sound; its chunks are long
// enough that encoding this much before each costs at most 15% more.
constexpr double kAacPrerollSeconds = 15;
constexpr double kAacChunkSeconds = kAacPrerollSeconds / 0.15;

// The least sound one encoder of a split task is given.
double leastSecondsPerEncoder(int codecId) {
    switch (codecId) {
    case AV_CODEC_ID_AAC:
        return kAacChunkSeconds;
    case AV_CODEC_ID_FLAC:
        return kChunkSeconds;
    default:
        return kSecondsPerEncoder;
    }
}

// The most encoders `taskSeconds` of sound keep busy. FLAC's are as many as the sound has
// chunks.
int encodersFor(int codecId, double taskSeconds) {
    const double least = leastSecondsPerEncoder(codecId);
    const double encoders = codecId == AV_CODEC_ID_FLAC ? std::ceil(taskSeconds / least)
                                                        : std::floor(taskSeconds / least);
    return static_cast<int>(std::min(encoders, 1e6));
}

// Chunks of at least `least` frames, as many as a whole number of rounds of `instances`
// encoders takes, so no encoder is left with a short last round while the others wait.
int balancedChunkFrames(int least, double taskFrames, int instances) {
    if (!(taskFrames > 0) || !std::isfinite(taskFrames) || instances < 2)
        return least;
    const double rounds = std::max(1.0, std::floor(taskFrames / (double(least) * instances)));
    const double frames = std::ceil(taskFrames / (rounds * instances));
    return static_cast<int>(std::clamp(frames, double(least), 2.0 * least));
}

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

int encodersWithinMemory(int instances, const SplitLayout& layout, int channels) {
    const double chunkBytes = 4.0 * std::max(channels, 1) * layout.frameSamples *
                              (layout.prerollFrames + layout.chunkFrames + layout.overlapFrames);
    const double fitting = std::floor(kChunksUnderWayBytes / std::max(chunkBytes, 1.0)) - 1;
    return static_cast<int>(std::clamp<double>(fitting, 2, std::max(instances, 2)));
}

bool chunksJoin(int codecId) {
    switch (codecId) {
    case AV_CODEC_ID_MP3:  // the bit reservoir is re-packed across each seam
    case AV_CODEC_ID_FLAC: // independent frames, renumbered
    case AV_CODEC_ID_OPUS: // fixed frames whose decoder state converges after the pre-roll
    // FFmpeg's encoder steers its quantiser by the bits of the frames before: a fresh
    // encoder makes up to 15 dB more noise until it has settled, so its chunks are long
    // and start with a pre-roll of that length.
    case AV_CODEC_ID_AAC:
        return true;
    // Vorbis chooses its block sizes as it goes, so its packets lie on no fixed grid. Where
    // two encoders' blocks line up, libvorbis makes one encoder's very packets within a
    // fifth of a second; but where a chunk's start sets its blocks off the other's grid,
    // steady sound (a held tone) never brings them back, and no seam exists. WMA's encoder
    // is as fast as the reader, and WAV has no encoder worth sharing out.
    default:
        return false;
    }
}

int splitInstances(bool enabled, int codecId, double taskSeconds, int tasksAtOnce, int cores) {
    if (!enabled || !chunksJoin(codecId) || !(taskSeconds > kShortestSplitSeconds))
        return 1;
    // No more encoders than the sound keeps busy: the others would only wait, each with
    // its buffers (a three-minute MP3 gets six, whatever the cores).
    const int instances =
        std::min(cores / std::max(tasksAtOnce, 1), encodersFor(codecId, taskSeconds));
    return instances >= 2 ? instances : 1;
}

int encodersFed(int codecId, int compressionLevel, int instances) {
    if (codecId != AV_CODEC_ID_FLAC || instances <= 1)
        return instances;
    if (instances < kFewestFlacEncoders)
        return 1;
    return std::min(instances, compressionLevel >= 6 ? kFlacEncodersFedSlow : kFlacEncodersFed);
}

SplitLayout splitLayout(int codecId, int frameSamples, int sampleRate, int channels,
                        double taskSeconds, int instances) {
    SplitLayout layout;
    layout.frameSamples = frameSamples;
    const bool flac = codecId == AV_CODEC_ID_FLAC;
    const double framesPerSecond = double(sampleRate) / frameSamples;
    const double byTime = (flac ? kFlacChunkSeconds : kChunkSeconds) * framesPerSecond;
    const double byMemory = kChunkSampleBytes / (4.0 * std::max(channels, 1) * frameSamples);
    layout.seamFrames = 1;
    if (flac) {
        layout.chunkFrames = std::max(1, static_cast<int>(std::min(byTime, byMemory)));
        return layout;
    }
    // Transform codecs: the frames a chunk keeps were encoded with the history one encoder
    // would have had, and the seam is chosen among a few frames.
    layout.prerollFrames = 32;
    layout.seamFrames = 12;
    int least = static_cast<int>(std::min(byTime, byMemory));
    if (codecId == AV_CODEC_ID_AAC) {
        // The whole pre-roll is needed, however large the samples: a shorter one would
        // be heard at every seam. AAC's seam is its chunk's first frame: nothing in the
        // stream tells where two encoders come nearer.
        layout.prerollFrames = static_cast<int>(std::ceil(kAacPrerollSeconds * framesPerSecond));
        layout.seamFrames = 1;
        least = static_cast<int>(std::ceil(kAacChunkSeconds * framesPerSecond));
    }
    // The encoder's last frames know that its input ends; the seam keeps clear of them.
    layout.overlapFrames = layout.seamFrames + 4;
    least = std::max(least, 4 * (layout.prerollFrames + layout.overlapFrames));
    layout.chunkFrames = balancedChunkFrames(least, taskSeconds * framesPerSecond, instances);
    return layout;
}
