// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaybackSession.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <SDL2/SDL.h>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

using namespace std::chrono_literals;

constexpr auto pollInterval = 10ms;

} // namespace

std::shared_ptr<PlaybackSession>
PlaybackSession::open(const std::string& path, const std::atomic<int>* volume, bool withDevice,
                      const std::function<void()>& makeRoom, FinishedHandler onFinished) {
    std::shared_ptr<PlaybackSession> session(new PlaybackSession);
    session->volume = volume;
    session->onFinished = std::move(onFinished);
    if (!session->media.open(path, session->stopReading.get_token()))
        return nullptr;
    if (session->media.hasSound())
        session->openAudioDevice(withDevice, makeRoom);
    session->decodeThread = std::thread([self = session] { self->decodeThreadMain(); });
    return session;
}

PlaybackSession::~PlaybackSession() {
    closeAudioDevice();
    if (decodeThread.joinable())
        decodeThread.detach();
}

void PlaybackSession::decodeThreadMain() {
    pthread_setname_np(pthread_self(), "PlayerDecode");
    // Out of memory the thread just stops feeding; nothing may escape it.
    try {
        decodeLoop();
    } catch (...) {
    }
    closeAudioDevice();
    releaseMedia();
    // SDL keeps per-thread data (its error text) for threads it did not create until told.
    SDL_TLSCleanup();
    released = true;
}

// Frees the file and the queues, so a closed session holds nothing.
void PlaybackSession::releaseMedia() {
    {
        std::lock_guard lock(mutex);
        sound.release();
        pictures.release();
    }
    media.release();
}

void PlaybackSession::shutdown() {
    {
        std::lock_guard lock(mutex);
        closing = true;
    }
    stopReading.request_stop();
    wake.notify_all();
}

bool PlaybackSession::threadInCallback() const {
    std::lock_guard lock(mutex);
    return inCallback;
}

void PlaybackSession::join() {
    if (decodeThread.joinable() && decodeThread.get_id() != std::this_thread::get_id())
        decodeThread.join();
}

void PlaybackSession::detach() {
    if (decodeThread.joinable())
        decodeThread.detach();
}

void PlaybackSession::openAudioDevice(bool withDevice, const std::function<void()>& makeRoom) {
    const int sourceRate = media.soundRate();
    const int sourceChannels = std::min(media.soundChannels(), 2);
    int rate = sourceRate;
    int channels = sourceChannels;
    int64_t lag = 0;
    if (withDevice) {
        SDL_AudioSpec wanted{};
        wanted.freq = sourceRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = Uint8(sourceChannels);
        wanted.samples = wanted.freq > 48000 ? 2048 : 1024;
        wanted.callback = &PlaybackSession::fillAudio;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        const auto openDevice = [&] {
            return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE |
                                           SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        };
        device = openDevice();
        if (device == 0 && makeRoom) {
            makeRoom();
            device = openDevice();
        }
        if (device != 0) {
            rate = obtained.freq;
            channels = obtained.channels;
            // SDL's ALSA and PulseAudio devices keep one more buffer after the device; its
            // dummy and disk drivers none.
            const char* driver = SDL_GetCurrentAudioDriver();
            const bool immediate =
                driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
            lag = immediate ? 0 : obtained.samples;
        }
    }
    // Without a device playback runs silently on the wall clock.
    sound.configure(true, rate, channels, device != 0, lag);
    media.setSoundOutput(rate, channels);
}

// Closing waits for SDL to drain the device (two buffers), so normally only the decode
// thread does it, on its way out.
void PlaybackSession::closeAudioDevice() {
    SDL_AudioDeviceID closed = 0;
    {
        std::lock_guard lock(deviceMutex);
        std::swap(closed, device);
    }
    if (closed != 0)
        SDL_CloseAudioDevice(closed);
}

void PlaybackSession::fillAudio(void* session, Uint8* stream, int length) {
    auto* self = static_cast<PlaybackSession*>(session);
    {
        std::lock_guard lock(self->mutex);
        const int frames = length / int(sizeof(int16_t)) / self->sound.channels();
        self->sound.mix(reinterpret_cast<int16_t*>(stream), frames,
                        self->volume->load(std::memory_order_relaxed),
                        !self->seekRequested && !self->finished && !self->closing);
    }
    self->wake.notify_all();
}

void PlaybackSession::Start() {
    {
        std::lock_guard lock(mutex);
        if (closing)
            return;
        sound.start();
    }
    {
        std::lock_guard lock(deviceMutex);
        if (device != 0)
            SDL_PauseAudioDevice(device, 0);
    }
    wake.notify_all();
}

void PlaybackSession::Pause() {
    {
        std::lock_guard lock(mutex);
        sound.pause();
    }
    {
        std::lock_guard lock(deviceMutex);
        if (device != 0)
            SDL_PauseAudioDevice(device, 1);
    }
    wake.notify_all();
}

void PlaybackSession::Stop() {
    Pause();
    SetPos(0);
}

void PlaybackSession::SetPos(double fraction) {
    if (!(fraction > 0))
        fraction = 0;
    fraction = std::min(fraction, 1.0);
    {
        std::lock_guard lock(mutex);
        seekRequested = true;
        seekTarget = fraction * media.duration();
        pictures.clear();
        // The clock starts again at the target, waiting for sound.
        sound.restart(seekTarget);
        drained = false;
        finished = false;
    }
    wake.notify_all();
}

double PlaybackSession::position() const {
    std::lock_guard lock(mutex);
    if (finished)
        return 1.0;
    if (media.duration() <= 0)
        return 0.0;
    return std::clamp(sound.clock() / media.duration(), 0.0, 1.0);
}

ffmpeg::FramePtr PlaybackSession::currentPicture() {
    ffmpeg::FramePtr picture;
    {
        std::lock_guard lock(mutex);
        followClockLocked();
        picture = pictures.current();
    }
    wake.notify_all();
    return picture;
}

// Drops what the clock has passed: sound on the wall clock (no device plays it) and pictures.
void PlaybackSession::followClockLocked() {
    sound.dropPlayed();
    pictures.follow(sound.clock());
}

// Playing and short of sound: more pictures may queue so the demuxer can reach sound that
// the file stores after its pictures.
bool PlaybackSession::soundShortLocked() const {
    return sound.running() && sound.starving(drained);
}

void PlaybackSession::decodeLoop() {
    if (media.hasCover())
        if (ffmpeg::FramePtr cover = media.decodeCover()) {
            std::lock_guard lock(mutex);
            pictures.show(std::move(cover));
        }
    bool endOfInput = false;
    for (;;) {
        double target = -1;
        {
            std::unique_lock lock(mutex);
            if (closing)
                return;
            if (seekRequested) {
                seekRequested = false;
                target = seekTarget;
                pictures.showNextAtOnce();
                videoEndPts = target;
            } else if (drained) {
                waitForEnd(lock);
                continue;
            } else if (endOfInput) {
                // The end was not queued (a seek came meanwhile): wait for that seek.
                wake.wait_for(lock, pollInterval);
                continue;
            }
        }
        if (target >= 0) {
            media.seek(target);
            endOfInput = false;
            continue;
        }
        if (!media.decodeNext(*this)) {
            endOfInput = true;
            finishInput();
        }
    }
}

bool PlaybackSession::takeSound(std::vector<int16_t> samples, double pts) {
    std::unique_lock lock(mutex);
    for (;;) {
        if (closing || seekRequested)
            return false;
        followClockLocked();
        if (sound.hasRoom())
            break;
        wake.wait_for(lock, pollInterval);
    }
    sound.place(std::move(samples), pts);
    return true;
}

bool PlaybackSession::takePicture(ffmpeg::FramePtr frame, double pts, double length) {
    const int bytes =
        av_image_get_buffer_size(AVPixelFormat(frame->format), frame->width, frame->height, 1);
    const size_t bytesEach = bytes > 0 ? size_t(bytes) : 0;
    std::unique_lock lock(mutex);
    for (;;) {
        if (closing || seekRequested)
            return false;
        followClockLocked();
        const bool soundShort = soundShortLocked();
        if (pictures.size() < PictureQueue::limit(bytesEach, soundShort))
            break;
        // Playing with as many pictures queued as may be and still no sound: the file has
        // none here (it ended, or starts later), so the clock runs on over silence.
        if (soundShort && sound.empty()) {
            sound.markMissing();
            continue;
        }
        wake.wait_for(lock, pollInterval);
    }
    videoEndPts = std::max(videoEndPts, pts + length);
    pictures.push(std::move(frame), pts);
    return true;
}

bool PlaybackSession::finishInput() {
    if (!media.finish(*this))
        return false;
    std::lock_guard lock(mutex);
    if (closing || seekRequested)
        return false;
    drained = true;
    sound.stopWaiting();
    endPts = videoEndPts;
    if (media.hasSound())
        endPts = std::max(endPts, sound.endSeconds());
    return true;
}

// Everything is queued: wait until it has been heard, then report the end once. The
// callback is called without the lock, so any thread can Stop, SetPos or Close meanwhile.
void PlaybackSession::waitForEnd(std::unique_lock<std::mutex>& lock) {
    if (finished) {
        wake.wait(lock, [this] { return closing || seekRequested; });
        return;
    }
    followClockLocked();
    if (!sound.running() || !sound.empty() || sound.clock() + 1e-6 < endPts) {
        wake.wait_for(lock, pollInterval);
        return;
    }
    finished = true;
    inCallback = true;
    lock.unlock();
    onFinished();
    lock.lock();
    inCallback = false;
}
