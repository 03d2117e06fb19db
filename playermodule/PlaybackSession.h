// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open file of the player: the decode thread running a MediaDecoder, the sound queue with
// its clock, the picture queue, and the SDL audio device that plays the sound. Any thread may
// drive it; the decode thread releases the file and the device when the session is shut down.

#include "FFmpegPtr.h"
#include "MediaDecoder.h"
#include "PictureQueue.h"
#include "SoundQueue.h"

#include <SDL2/SDL_audio.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class PlaybackSession : public std::enable_shared_from_this<PlaybackSession>,
                        private MediaDecoder::Sink {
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

    bool hasPictures() const { return media.hasMovingPictures() || media.hasCover(); }
    // A video, not a cover picture: a cover is a still of the tags, shown only on request.
    bool hasMovingPictures() const { return media.hasMovingPictures(); }
    bool hasSound() const { return media.hasSound(); }
    int pictureWidth() const { return media.pictureWidth(); }
    int pictureHeight() const { return media.pictureHeight(); }
    double duration() const { return media.duration(); }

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

    void openAudioDevice(bool withDevice, const std::function<void()>& makeRoom);
    static void fillAudio(void* session, Uint8* stream, int length);

    void decodeThreadMain();
    void decodeLoop();
    void releaseMedia();
    bool takeSound(std::vector<int16_t> samples, double pts) override;
    bool takePicture(ffmpeg::FramePtr frame, double pts, double length) override;
    bool finishInput();
    void waitForEnd(std::unique_lock<std::mutex>& lock);
    void followClockLocked();
    bool soundShortLocked() const;

    // Fixed once open() returns.
    const std::atomic<int>* volume = nullptr;
    FinishedHandler onFinished;

    // The device is paused and resumed from any thread and closed by the decode thread.
    std::mutex deviceMutex;
    SDL_AudioDeviceID device = 0;
    // Not a WorkerThread, which always joins as it goes: the thread holds its session through a
    // shared_ptr, so the session may end on this very thread, and it is detached instead.
    std::thread decodeThread;
    std::atomic<bool> released{false};
    // Requested at shutdown: ends a read of the file that blocks the decode thread.
    std::stop_source stopReading;

    // Decode thread only (the opening thread until the thread starts).
    MediaDecoder media;

    // Shared, guarded by mutex; wake tells the decode thread that something changed.
    mutable std::mutex mutex;
    std::condition_variable wake;
    SoundQueue sound;
    PictureQueue pictures;
    bool seekRequested = false;
    double seekTarget = 0;
    bool drained = false;
    double endPts = 0;
    double videoEndPts = 0;
    bool finished = false;
    bool closing = false;
    bool inCallback = false;
};
