#pragma once
// The engine object: media probe, parameter block of a run, working state of the
// worker thread and the progress/control channel between the worker and the UI.
// Plain C++ and FFmpeg; it knows nothing of Qt.

#include "FFmpegPtr.h"
#include "OutputFile.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

// Task status values.
inline constexpr std::uint8_t kTaskPending = 255;
inline constexpr std::uint8_t kTaskCompleted = 1;
inline constexpr std::uint8_t kTaskFailed = 2;

// Probe results.
inline constexpr int kProbeOk = 0;
inline constexpr int kProbeCannotOpen = -1;
inline constexpr int kProbeNoStreamInfo = -2;
inline constexpr int kProbeNoVideoDecoder = -4;
inline constexpr int kProbeVideoDecoderFailed = -5;

// A clip end or duration of this value means "to the true end of the input".
inline constexpr double kClipToEnd = std::numeric_limits<double>::infinity();

enum class WorkerKind { Convert, Merge };

class AVConvert {
  public:
    AVConvert();
    virtual ~AVConvert();
    AVConvert(const AVConvert&) = delete;
    AVConvert& operator=(const AVConvert&) = delete;

    // Reads probePath and fills the media information; one of the kProbe codes.
    // Waits for a running worker first: a probe never shares the fields with a run.
    int probe();

    // Sizes the task arrays for `count` tasks: empty names, status pending, clip 0..0.
    void setTaskCount(int count);

    // Starts the chosen worker on the engine's own thread, after waiting for a
    // previous one. The caller has filled the task arrays and target parameters.
    void startWorker(WorkerKind kind);
    // Blocks until the worker thread (if any) has ended.
    void waitForWorker();
    // True from startWorker until the worker procedure has returned.
    bool workerRunning() const { return workerActive.load(); }

    // Input side (one input at a time, owned by the worker during a run).
    ffmpeg::InputContextPtr inputContext;
    ffmpeg::CodecContextPtr videoDecoderContext;
    ffmpeg::CodecContextPtr audioDecoderContext;
    const AVCodec* audioDecoder = nullptr;
    ffmpeg::ResamplerPtr resampleContext;
    const AVCodec* videoDecoder = nullptr;
    ffmpeg::PacketPtr inputPacket;

    // Output side.
    const AVOutputFormat* outputFormat = nullptr;
    ffmpeg::OutputContextPtr outputContext;
    OutputFile outputFile;
    ffmpeg::CodecContextPtr audioEncoderContext;
    const AVCodec* audioEncoder = nullptr;
    AVStream* audioOutputStream = nullptr; // owned by outputContext
    ffmpeg::FramePtr decodedFrame;
    ffmpeg::FramePtr encoderFrame; // one encoder frame taken from the FIFO
    ffmpeg::PacketPtr encodedPacket;
    ffmpeg::FifoPtr audioFifo;       // resampled audio waiting to be cut into encoder frames
    ffmpeg::FramePtr resampledFrame; // resampler output for one decoded frame

    // Running state of a task.
    int videoStreamIndex = -1;
    int audioStreamIndex = -1;
    double audioClock = 0; // seconds of audio written to the current output
    double videoClock = 0; // no profile writes video; stays 0
    int audioPacketCount = 0;
    int lastResult = 0;
    int audioFrameSamples = 0;       // samples per channel of one encoder frame
    std::int64_t samplesWritten = 0; // samples per channel sent to the encoder (output pts)
    int primingSamples = 0;          // silence sent ahead of the audio
    // Where the current input stands against its clip range, in samples.
    struct ClipCursor {
        std::int64_t inputPosition = 0; // next input sample, counted from the input's start
        bool positionKnown = false;
        bool seeked = false;
        std::int64_t startSample = 0; // input samples before this one are dropped
        std::int64_t sampleLimit = 0; // output samples this input may still give
        std::int64_t samplesQueued = 0;
        bool reached = false; // the clip end has been queued
    } clip;
    // The input format the resampler was made for; a change re-creates it.
    AVChannelLayout resamplerInputLayout{};
    int resamplerInputRate = 0;
    int resamplerInputFormat = -1;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> previewHidden{false};

    // Task arrays, written by the caller before a run.
    std::vector<std::string> inputNames;
    std::vector<std::string> outputNames; // the worker rewrites them with the final names
    std::vector<std::atomic<std::uint8_t>> taskStatus;
    std::vector<double> clipStart;
    std::vector<double> clipEnd;
    std::vector<double> clipDuration;
    int mergeTotalSeconds = 0;

    // Media information, target parameters and run control.
    std::string probePath;
    std::atomic<int> progressPercent{-1};
    std::int64_t startSeconds = 0;
    std::int64_t durationSeconds = 0;
    std::int64_t durationMicroseconds = 0;
    int videoCodecId = 0;
    int audioCodecId = 0;
    std::int64_t videoBitRate = 0;
    int targetHeight = 0;
    int videoHeight = 0;
    int targetWidth = 0;
    int videoWidth = 0;
    double targetFrameRate = 0;
    double frameRate = 0;
    int frameRateDen = 0;
    int frameRateNum = 0;
    std::int64_t audioBitRate = 0;
    int sampleRate = 0;
    int channels = 0;
    int thumbnailMode = -1;
    int nameSuffixCounter = -1;
    std::atomic<int> currentTask{-1};
    int totalTasks = 0;
    bool videoOutputEnabled = false;
    int taskCount = 0;

  private:
    std::thread worker;
    std::atomic<bool> workerActive{false};
};

// The two thread procedures; each takes the engine object and returns when done.
void convertWorker(AVConvert* engine);
void mergeWorker(AVConvert* engine);
