#pragma once
// One open file of the player: the demuxer and decoders, the decode thread that fills a
// bounded sound ring and a short picture queue, the clock, and the SDL audio device that
// drains the ring. The user-interface thread creates it, drives it and shuts it down.

#include "FFmpegPtr.h"

#include <SDL2/SDL_audio.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PlaybackSession : public std::enable_shared_from_this<PlaybackSession> {
  public:
    using FinishedHandler = std::function<void()>;

    // Reads the headers of a local file and starts the decode thread, paused at 0. Null when
    // the file is missing, is not media, or has neither sound nor pictures.
    static std::shared_ptr<PlaybackSession>
    open(const std::string& path, const std::atomic<int>* volume, FinishedHandler onFinished);
    ~PlaybackSession();
    PlaybackSession(const PlaybackSession&) = delete;
    PlaybackSession& operator=(const PlaybackSession&) = delete;

    bool hasPictures() const { return pictureStream >= 0 || coverStream >= 0; }
    bool hasSound() const { return audioStream >= 0; }
    int pictureWidth() const { return width; }
    int pictureHeight() const { return height; }
    double duration() const { return durationSeconds; }

    void Start();
    void Pause();
    void Stop();
    void SetPos(double fraction);
    double position() const;
    // A new reference to the picture due now, or null before the first one is decoded.
    ffmpeg::FramePtr currentPicture();

    // Ends playback for good. Never waits for a decode thread that is inside the finished
    // callback (it may be waiting for the very thread calling this); such a thread is left
    // to finish the callback and release the file by itself.
    void shutdown();

  private:
    PlaybackSession() = default;
    using Clock = std::chrono::steady_clock;

    struct Picture {
        ffmpeg::FramePtr frame;
        double pts;
    };

    bool openInput(const std::string& path);
    bool openDecoder(int stream, ffmpeg::CodecContextPtr& codec);
    void openAudioDevice();
    static void fillAudio(void* session, Uint8* stream, int length);
    void mix(int16_t* out, int frames);

    void decodeLoop();
    void decodeCover();
    void seekInput(double target);
    bool decodeAudio(const AVPacket* packet);
    bool decodeVideo(const AVPacket* packet);
    bool convertAudio(const AVFrame* frame);
    bool queueAudio(const int16_t* samples, int frames, double pts);
    bool queuePicture(ffmpeg::FramePtr frame, double pts, double length);
    bool finishInput();
    void waitForEnd(std::unique_lock<std::mutex>& lock);

    double secondsOf(int64_t timestamp, int stream) const;
    double clockLocked() const;
    double wallElapsedLocked() const;
    void followClockLocked();
    bool audioStarvingLocked() const;
    size_t freeRingFramesLocked() const;

    // Fixed once open() returns.
    const std::atomic<int>* volume = nullptr;
    FinishedHandler onFinished;
    double durationSeconds = 0;
    int64_t startTime = 0;
    int audioStream = -1;
    int pictureStream = -1;
    int coverStream = -1;
    int width = 0;
    int height = 0;
    int outRate = 0;
    int outChannels = 0;
    bool useDevice = false;

    // User-interface thread only.
    SDL_AudioDeviceID device = 0;
    bool audioSubsystem = false;
    std::thread decodeThread;

    // Decode thread only (the user-interface thread until the thread starts).
    ffmpeg::InputContextPtr input;
    ffmpeg::CodecContextPtr audioCodec;
    ffmpeg::CodecContextPtr videoCodec;
    ffmpeg::ResamplerPtr resampler;
    AVChannelLayout resamplerLayout{};
    int resamplerFormat = -1;
    int resamplerRate = 0;
    ffmpeg::PacketPtr packet;
    ffmpeg::FramePtr audioFrame;
    std::vector<int16_t> converted;
    double skipUntil = 0;
    double nextVideoPts = 0;

    // Shared, guarded by mutex; wake tells the decode thread that something changed.
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::vector<int16_t> ring;
    size_t ringCapacity = 0; // frames
    size_t ringStart = 0;    // frame index of the oldest queued frame
    size_t ringFrames = 0;
    double audioNextPts = 0; // time just after the last queued frame
    double basePts = 0;      // clock of the device at consumedFrames 0
    int64_t consumedFrames = 0;
    bool running = false;
    Clock::time_point runStart{};
    double wallAccumulated = 0;
    bool seekRequested = false;
    double seekTarget = 0;
    bool awaitingFirstAudio = true;
    bool awaitingFirstPicture = true;
    bool drained = false;
    double endPts = 0;
    double videoEndPts = 0;
    bool finished = false;
    bool closing = false;
    bool inCallback = false;
    std::deque<Picture> pictures;
    ffmpeg::FramePtr shownPicture;
};
