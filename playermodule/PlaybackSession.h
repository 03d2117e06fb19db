// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open file of the player: the demuxer and decoders, the decode thread that fills a
// short queue of sound pieces and a short picture queue, the clock, and the SDL audio device
// that plays the sound. Any thread may drive it; the decode thread releases the file and
// the device when the session is shut down.

#include "FFmpegPtr.h"
#include "Resampler.h"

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
    // the file is missing, is not media, or has neither sound nor pictures. Without
    // `withDevice` (SDL's audio is not running), or when no device opens even after
    // `makeRoom` (closes devices of closed files), the sound is not played and the clock runs
    // on the wall clock.
    static std::shared_ptr<PlaybackSession> open(const std::string& path,
                                                 const std::atomic<int>* volume, bool withDevice,
                                                 const std::function<void()>& makeRoom,
                                                 FinishedHandler onFinished);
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

    // Ends playback for good and returns at once: the decode thread closes the device and
    // the file on its way out (closing an SDL device waits for it to drain).
    void shutdown();
    // True once the decode thread has released everything; join() then returns at once.
    bool threadFinished() const { return released.load(); }
    bool threadInCallback() const;
    void join();
    void detach();
    // Closes the sound device now instead of leaving it to the decode thread.
    void closeAudioDevice();

  private:
    PlaybackSession() = default;
    using Clock = std::chrono::steady_clock;

    struct Picture {
        ffmpeg::FramePtr frame;
        double pts;
        size_t bytes;
    };
    // Decoded sound of the output format, placed on the time line in frames from basePts.
    struct SoundPiece {
        int64_t start;
        std::vector<int16_t> samples;
        size_t used = 0; // frames already played or dropped
        int64_t frames(int channels) const { return int64_t(samples.size()) / channels; }
    };

    bool openInput(const std::string& path);
    bool openDecoder(int stream, ffmpeg::CodecContextPtr& codec);
    void openAudioDevice(bool withDevice, const std::function<void()>& makeRoom);
    static void fillAudio(void* session, Uint8* stream, int length);
    void mix(int16_t* out, int frames);

    void decodeThreadMain();
    void decodeLoop();
    void releaseMedia();
    void decodeCover();
    void seekInput(double target);
    bool decodeAudio(const AVPacket* packet);
    bool decodeVideo(const AVPacket* packet);
    bool convertAudio(const AVFrame* frame);
    bool queueSound(std::vector<int16_t> samples, double pts);
    bool queuePicture(ffmpeg::FramePtr frame, double pts, double length);
    bool finishInput();
    void waitForEnd(std::unique_lock<std::mutex>& lock);

    double secondsOf(int64_t timestamp, int stream) const;
    double clockLocked() const;
    int64_t deviceFrameLocked() const;
    double wallElapsedLocked() const;
    void followClockLocked();
    void dropSoundBeforeLocked(int64_t frame);
    bool soundStarvingLocked() const;
    size_t pictureLimitLocked(size_t bytesEach) const;
    void restartClockLocked(double at);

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
    // Sound given to the device that is still queued after it, in the sound server or the
    // sound card, when the device asks for more: SDL's ALSA and PulseAudio devices keep one
    // more buffer there; its dummy and disk drivers none.
    int64_t queuedAfterDevice = 0;
    bool useDevice = false;

    // The device is paused and resumed from any thread and closed by the decode thread.
    std::mutex deviceMutex;
    SDL_AudioDeviceID device = 0;
    std::thread decodeThread;
    std::atomic<bool> released{false};

    // Decode thread only (the opening thread until the thread starts).
    ffmpeg::InputContextPtr input;
    ffmpeg::CodecContextPtr audioCodec;
    ffmpeg::CodecContextPtr videoCodec;
    ffmpeg::Resampler resampler;
    ffmpeg::PacketPtr packet;
    ffmpeg::FramePtr audioFrame;
    double skipUntil = 0;
    double nextVideoPts = 0;

    // Shared, guarded by mutex; wake tells the decode thread that something changed.
    mutable std::mutex mutex;
    std::condition_variable wake;
    double basePts = 0; // the time at frame 0 of the sound time line (the last seek)
    std::deque<SoundPiece> sound;
    int64_t soundEnd = 0; // frame just after the last queued piece
    // The device clock: frames handed to the device, and for the position, what it had
    // played at its last request and how much that request gave it.
    int64_t handedFrames = 0;
    int64_t playedAtRequest = 0;
    int64_t givenAtRequest = 0;
    int64_t handedAtStart = 0; // what had been handed when playing last started
    Clock::time_point requestTime{};
    // Right after opening or seeking, the clock waits for the first sound, unless the file
    // has none here.
    bool waitingForSound = true;
    bool soundMissing = false;
    bool running = false;
    Clock::time_point runStart{};
    double wallAccumulated = 0;
    bool seekRequested = false;
    double seekTarget = 0;
    bool awaitingFirstPicture = true;
    bool drained = false;
    double endPts = 0;
    double videoEndPts = 0;
    bool finished = false;
    bool closing = false;
    bool inCallback = false;
    std::deque<Picture> pictures;
    size_t pictureBytes = 0;
    ffmpeg::FramePtr shownPicture;
};
