// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working state of one conversion: the FFmpeg objects of its input and output, the
// sample path between them, the clip cursor and the clocks. A pipeline is created, used
// and destroyed by the one worker thread that runs its task (the probe makes its own on
// the caller's thread); nothing in it is shared, so several pipelines can run at once.

#include "FFmpegPtr.h"
#include "LoudnessStage.h"
#include "MediaInfo.h"
#include "OutputFile.h"
#include "Resampler.h"

#include <atomic>
#include <cstdint>
#include <string>

// The target parameters a pipeline encodes to, copied from the engine when it starts.
struct TargetFormat {
    int codecId = 0;
    std::int64_t bitRate = 0;
    int sampleRate = 0; // 0: the source's
    int channels = 0;   // 0: the source's layout
    int quality = -1;   // VBR level, Vorbis quality or FLAC compression level; -1: none
    int sampleBits = 0; // FLAC's depth, 16 or 24; 0: the source's
};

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

class TaskPipeline {
  public:
    TaskPipeline(const TargetFormat& target, const std::atomic<bool>& stopRequested);
    ~TaskPipeline();
    TaskPipeline(const TaskPipeline&) = delete;
    TaskPipeline& operator=(const TaskPipeline&) = delete;

    // Keeps the first failure of the task; later ones follow from it.
    void fail(int error) {
        if (firstError == 0)
            firstError = error;
    }
    bool stopped() const { return stopRequested.load(); }

    // Releases the input side: decoders, resampler, demuxer, read buffers. A merge calls
    // it between inputs; the destructor calls it for every task.
    void endInput();
    // Releases the output side; an output file still open is kept as it is.
    void endOutput();

    const TargetFormat target;
    const std::atomic<bool>& stopRequested;
    int firstError = 0;

    // Input side.
    ffmpeg::InputContextPtr inputContext;
    ffmpeg::CodecContextPtr videoDecoderContext;
    ffmpeg::CodecContextPtr audioDecoderContext;
    ffmpeg::FramePtr decodedFrame;
    ffmpeg::PacketPtr inputPacket;
    MediaInfo input; // of the open input

    // Sample path: resampler (re-made when the decoded format changes) and the FIFO
    // that cuts its output into encoder frames.
    ffmpeg::Resampler resampler; // its output is the encoder's format
    ffmpeg::FramePtr resampledFrame;
    ffmpeg::FifoPtr audioFifo;
    bool chunkedEncoding = false; // the chunk encoder takes the FIFO's samples itself
    ClipCursor clip;
    // Gain, limiter and meter of the sound on its way to the FIFO; measureOnly: the sound
    // is metered and goes no further (nothing is encoded).
    LoudnessStage loudness;
    bool measureOnly = false;

    // Output side.
    const AVOutputFormat* outputFormat = nullptr;
    ffmpeg::OutputContextPtr outputContext;
    OutputFile outputFile;
    const AVCodec* audioEncoder = nullptr;
    ffmpeg::CodecContextPtr audioEncoderContext;
    AVStream* audioOutputStream = nullptr; // owned by outputContext
    ffmpeg::FramePtr encoderFrame;         // one encoder frame taken from the FIFO
    ffmpeg::PacketPtr encodedPacket;
    int audioFrameSamples = 0;       // samples per channel of one encoder frame
    std::int64_t samplesWritten = 0; // samples per channel sent to the encoder (output pts)
    int primingSamples = 0;          // silence sent ahead of the audio
    int nameSuffixCounter = -1;
    int lastResult = 0;

    double audioClock = 0; // seconds of audio written to the output
    double videoClock = 0; // no profile writes video; stays 0
};
