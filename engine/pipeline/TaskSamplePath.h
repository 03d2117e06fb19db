// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of a task's sample path between its decoder and its encoder: the resampler
// (re-made when the decoded format changes), the clip cursor, and the loudness stage.
// The functions that move samples along it are in SamplePath.h and ClipCursor.h.

#include "FFmpegPtr.h"
#include "LoudnessStage.h"
#include "Resampler.h"
#include "SourceDamage.h"

#include <cstdint>

// Where the current input stands against its clip range, in samples.
struct ClipCursor {
    double startSeconds = 0;        // movie time of the first sample to keep
    std::int64_t inputPosition = 0; // next input sample, counted from the container's start
    bool positionKnown = false;
    bool seeked = false;
    std::int64_t startSample = 0; // input samples before this one are dropped
    std::int64_t sampleLimit = 0; // output samples this input may still give
    std::int64_t samplesQueued = 0;
    bool reached = false; // the clip end (or the input's end) has been queued
};

struct TaskSamplePath {
    ffmpeg::Resampler resampler; // its output is the encoder's format
    ffmpeg::FramePtr resampledFrame;
    bool chunkedEncoding = false; // the chunk encoder takes the FIFO's samples itself
    ClipCursor clip;
    DamageWatch damage; // of the current input, from its clip's start
    // Gain, limiter and meter of the sound on its way to the FIFO; measureOnly: the sound
    // is metered and goes no further (nothing is encoded).
    LoudnessStage loudness;
    bool measureOnly = false;
};
