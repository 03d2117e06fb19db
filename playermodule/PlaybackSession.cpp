// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaybackSession.h"

#include "Decoder.h"
#include "LocalFile.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include <SDL2/SDL.h>

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace std::chrono_literals;

// About a second of sound and a handful of pictures are decoded ahead of the clock.
constexpr double soundAheadSeconds = 1.0;
constexpr size_t picturesAhead = 8;
// When the sound runs short while playing (the file may store its sound after its
// pictures) up to this many pictures, and this many bytes of them, may queue.
constexpr size_t picturesMost = 64;
constexpr size_t pictureBudget = size_t(64) << 20;
// Time stamps of sound this close to where the queued sound ends are taken as continuous.
constexpr double placementTolerance = 0.02;
constexpr auto pollInterval = 10ms;

// Streams of the text-art demuxer turn plain text files into "video"; they are not media.
bool isTextArt(AVCodecID codec) {
    return codec == AV_CODEC_ID_ANSI || codec == AV_CODEC_ID_BINTEXT || codec == AV_CODEC_ID_XBIN ||
           codec == AV_CODEC_ID_IDF;
}

} // namespace

std::shared_ptr<PlaybackSession>
PlaybackSession::open(const std::string& path, const std::atomic<int>* volume, bool withDevice,
                      const std::function<void()>& makeRoom, FinishedHandler onFinished) {
    std::shared_ptr<PlaybackSession> session(new PlaybackSession);
    session->volume = volume;
    session->onFinished = std::move(onFinished);
    if (!session->openInput(path))
        return nullptr;
    if (session->audioStream >= 0)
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

// Frees what only the decode thread uses, and the queues, so a closed session holds nothing.
void PlaybackSession::releaseMedia() {
    std::deque<SoundPiece> oldSound;
    std::deque<Picture> oldPictures;
    ffmpeg::FramePtr oldShown;
    {
        std::lock_guard lock(mutex);
        oldSound.swap(sound);
        oldPictures.swap(pictures);
        oldShown = std::move(shownPicture);
        pictureBytes = 0;
    }
    packet.reset();
    audioFrame.reset();
    resampler.reset();
    audioCodec.reset();
    videoCodec.reset();
    input.reset();
}

void PlaybackSession::shutdown() {
    {
        std::lock_guard lock(mutex);
        closing = true;
    }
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
bool PlaybackSession::openInput(const std::string& path) {
    if (ffmpeg::openLocalFile(path, input) < 0 ||
        avformat_find_stream_info(input.get(), nullptr) < 0)
        return false;

    const int bestAudio = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (bestAudio >= 0 && openDecoder(bestAudio, audioCodec) && audioCodec->sample_rate > 0 &&
        audioCodec->ch_layout.nb_channels > 0)
        audioStream = bestAudio;
    else
        audioCodec.reset();

    const auto isPicture = [this](int index) {
        const AVCodecParameters* parameters = input->streams[index]->codecpar;
        return parameters->codec_type == AVMEDIA_TYPE_VIDEO && !isTextArt(parameters->codec_id) &&
               parameters->width > 0 && parameters->height > 0;
    };
    const auto isCover = [this](int index) {
        return (input->streams[index]->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
    };
    int video = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0 || !isPicture(video) || isCover(video))
        video = -1;
    for (int i = 0; i < int(input->nb_streams); ++i) {
        if (!isPicture(i))
            continue;
        if (!isCover(i) && video < 0)
            video = i;
        if (isCover(i) && coverStream < 0 && input->streams[i]->attached_pic.size > 0)
            coverStream = i;
    }
    // A moving picture wins over a cover.
    if (video >= 0 && openDecoder(video, videoCodec)) {
        pictureStream = video;
        coverStream = -1;
    }
    if (audioStream < 0 && !hasPictures())
        return false;

    const int shown = pictureStream >= 0 ? pictureStream : coverStream;
    if (shown >= 0) {
        width = input->streams[shown]->codecpar->width;
        height = input->streams[shown]->codecpar->height;
    }
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (int(i) != audioStream && int(i) != pictureStream)
            input->streams[i]->discard = AVDISCARD_ALL;

    startTime = input->start_time != AV_NOPTS_VALUE ? input->start_time : 0;
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0) {
        durationSeconds = double(input->duration) / AV_TIME_BASE;
    } else {
        for (int stream : {audioStream, pictureStream})
            if (stream >= 0 && input->streams[stream]->duration != AV_NOPTS_VALUE)
                durationSeconds =
                    std::max(durationSeconds, input->streams[stream]->duration *
                                                  av_q2d(input->streams[stream]->time_base));
    }

    packet.reset(av_packet_alloc());
    audioFrame.reset(av_frame_alloc());
    return packet && audioFrame;
}

bool PlaybackSession::openDecoder(int stream, ffmpeg::CodecContextPtr& codec) {
    return ffmpeg::openDecoder(input->streams[stream], 1, codec) == 0;
}

void PlaybackSession::openAudioDevice(bool withDevice, const std::function<void()>& makeRoom) {
    const int sourceChannels = audioCodec->ch_layout.nb_channels;
    if (withDevice) {
        SDL_AudioSpec wanted{};
        wanted.freq = audioCodec->sample_rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = Uint8(std::min(sourceChannels, 2));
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
            useDevice = true;
            outRate = obtained.freq;
            outChannels = obtained.channels;
            const char* driver = SDL_GetCurrentAudioDriver();
            const bool immediate =
                driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
            queuedAfterDevice = immediate ? 0 : obtained.samples;
        }
    }
    // Without a device playback runs silently on the wall clock.
    if (!useDevice) {
        outRate = audioCodec->sample_rate;
        outChannels = std::min(sourceChannels, 2);
    }
    resampler.setOutput(*ffmpeg::ChannelLayout::standard(outChannels).get(), AV_SAMPLE_FMT_S16,
                        outRate);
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
    self->mix(reinterpret_cast<int16_t*>(stream),
              length / int(sizeof(int16_t)) / self->outChannels);
}

// The device asks for the next `frames`: the sound due at the clock, silence where the time
// line has none (a gap, or sound that has ended), and late sound is skipped. The clock only
// waits while the first sound after opening or seeking is still being decoded.
void PlaybackSession::mix(int16_t* out, int frames) {
    const size_t channels = size_t(outChannels);
    int64_t given = 0;
    {
        std::lock_guard lock(mutex);
        const int64_t before = handedFrames;
        if (running && !seekRequested && !finished && !closing) {
            const int32_t level = volume->load(std::memory_order_relaxed);
            int64_t at = handedFrames;
            while (given < frames) {
                if (sound.empty()) {
                    if (!waitingForSound) {
                        std::memset(out + given * channels, 0,
                                    size_t(frames - given) * channels * sizeof(int16_t));
                        at += frames - given;
                        given = frames;
                    }
                    break;
                }
                SoundPiece& piece = sound.front();
                const int64_t next = piece.start + int64_t(piece.used);
                const int64_t left = piece.frames(outChannels) - int64_t(piece.used);
                if (next < at) {
                    piece.used += size_t(std::min(left, at - next));
                } else if (next > at) {
                    const int64_t run = std::min<int64_t>(frames - given, next - at);
                    std::memset(out + given * channels, 0,
                                size_t(run) * channels * sizeof(int16_t));
                    given += run;
                    at += run;
                } else {
                    const int64_t run = std::min<int64_t>(frames - given, left);
                    const int16_t* from = piece.samples.data() + piece.used * channels;
                    int16_t* to = out + given * channels;
                    for (size_t i = 0; i < size_t(run) * channels; ++i)
                        to[i] = int16_t(int32_t(from[i]) * level / 65535);
                    piece.used += size_t(run);
                    given += run;
                    at += run;
                }
                if (int64_t(piece.used) >= piece.frames(outChannels))
                    sound.pop_front();
            }
            handedFrames = at;
        }
        playedAtRequest = before;
        givenAtRequest = handedFrames - before;
        requestTime = Clock::now();
    }
    std::memset(out + given * channels, 0, size_t(frames - given) * channels * sizeof(int16_t));
    wake.notify_all();
}

void PlaybackSession::Start() {
    {
        std::lock_guard lock(mutex);
        if (closing)
            return;
        if (!running) {
            running = true;
            runStart = Clock::now();
            playedAtRequest = handedFrames;
            givenAtRequest = 0;
            handedAtStart = handedFrames;
            requestTime = runStart;
        }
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
        if (running) {
            wallAccumulated = wallElapsedLocked();
            running = false;
        }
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
        seekTarget = fraction * durationSeconds;
        pictures.clear();
        pictureBytes = 0;
        restartClockLocked(seekTarget);
        finished = false;
    }
    wake.notify_all();
}

// The clock starts again at `at`, waiting for sound.
void PlaybackSession::restartClockLocked(double at) {
    basePts = at;
    sound.clear();
    soundEnd = 0;
    handedFrames = 0;
    playedAtRequest = 0;
    givenAtRequest = 0;
    handedAtStart = 0;
    requestTime = Clock::now();
    waitingForSound = true;
    soundMissing = false;
    wallAccumulated = 0;
    runStart = requestTime;
    drained = false;
}

double PlaybackSession::position() const {
    std::lock_guard lock(mutex);
    if (finished)
        return 1.0;
    if (durationSeconds <= 0)
        return 0.0;
    return std::clamp(clockLocked() / durationSeconds, 0.0, 1.0);
}

ffmpeg::FramePtr PlaybackSession::currentPicture() {
    ffmpeg::FramePtr picture;
    {
        std::lock_guard lock(mutex);
        followClockLocked();
        if (shownPicture)
            picture.reset(av_frame_clone(shownPicture.get()));
    }
    wake.notify_all();
    return picture;
}

double PlaybackSession::secondsOf(int64_t timestamp, int stream) const {
    const AVRational base = input->streams[stream]->time_base;
    return double(timestamp) * av_q2d(base) - double(startTime) / AV_TIME_BASE;
}

double PlaybackSession::wallElapsedLocked() const {
    if (!running)
        return wallAccumulated;
    return wallAccumulated + std::chrono::duration<double>(Clock::now() - runStart).count();
}

// What is heard now. The device plays what it was given at its last request over the time
// until its next one, so the clock moves on from what it had played then, by the time since,
// up to what it was given, less what is still queued after the device. Paused, everything
// given is heard (the device plays out what it holds), and playing again never goes back.
double PlaybackSession::clockLocked() const {
    if (!useDevice)
        return basePts + wallElapsedLocked();
    int64_t heard = handedFrames;
    if (running) {
        const double since = std::chrono::duration<double>(Clock::now() - requestTime).count();
        heard = std::max(handedAtStart, playedAtRequest - queuedAfterDevice +
                                            std::min(givenAtRequest, int64_t(since * outRate)));
    }
    return basePts + double(heard) / outRate;
}

// The frame of the sound time line the device takes next.
int64_t PlaybackSession::deviceFrameLocked() const {
    if (useDevice)
        return handedFrames;
    return int64_t(wallElapsedLocked() * outRate);
}

// Drops what the clock has passed: sound on the wall clock (no device plays it) and pictures.
void PlaybackSession::followClockLocked() {
    if (!useDevice && audioStream >= 0)
        dropSoundBeforeLocked(deviceFrameLocked());
    const double now = clockLocked();
    while (!pictures.empty() && pictures.front().pts <= now) {
        pictureBytes -= pictures.front().bytes;
        shownPicture = std::move(pictures.front().frame);
        pictures.pop_front();
    }
}

void PlaybackSession::dropSoundBeforeLocked(int64_t frame) {
    while (!sound.empty()) {
        SoundPiece& piece = sound.front();
        const int64_t end = piece.start + piece.frames(outChannels);
        if (end <= frame) {
            sound.pop_front();
            continue;
        }
        if (piece.start + int64_t(piece.used) < frame)
            piece.used = size_t(frame - piece.start);
        break;
    }
}

bool PlaybackSession::soundStarvingLocked() const {
    return audioStream >= 0 && !drained && !soundMissing &&
           soundEnd - deviceFrameLocked() < outRate / 4;
}

// While playing and short of sound, more pictures may queue so the demuxer can reach sound
// that the file stores after its pictures; otherwise a handful is enough.
size_t PlaybackSession::pictureLimitLocked(size_t bytesEach) const {
    if (!running || !soundStarvingLocked())
        return picturesAhead;
    return std::clamp(pictureBudget / std::max<size_t>(bytesEach, 1), picturesAhead, picturesMost);
}

void PlaybackSession::decodeLoop() {
    if (coverStream >= 0)
        decodeCover();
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
                awaitingFirstPicture = true;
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
            seekInput(target);
            endOfInput = false;
            continue;
        }
        if (av_read_frame(input.get(), packet.get()) < 0) {
            endOfInput = true;
            finishInput();
            continue;
        }
        if (packet->stream_index == audioStream)
            decodeAudio(packet.get());
        else if (packet->stream_index == pictureStream)
            decodeVideo(packet.get());
        av_packet_unref(packet.get());
    }
}

void PlaybackSession::decodeCover() {
    ffmpeg::CodecContextPtr codec;
    if (!openDecoder(coverStream, codec))
        return;
    ffmpeg::FramePtr frame(av_frame_alloc());
    if (!frame || avcodec_send_packet(codec.get(), &input->streams[coverStream]->attached_pic) < 0)
        return;
    avcodec_send_packet(codec.get(), nullptr);
    if (avcodec_receive_frame(codec.get(), frame.get()) < 0)
        return;
    std::lock_guard lock(mutex);
    shownPicture = std::move(frame);
}

void PlaybackSession::seekInput(double target) {
    const int64_t timestamp = int64_t(std::llround(target * AV_TIME_BASE)) + startTime;
    avformat_seek_file(input.get(), -1, INT64_MIN, timestamp, timestamp, 0);
    if (audioCodec)
        avcodec_flush_buffers(audioCodec.get());
    if (videoCodec)
        avcodec_flush_buffers(videoCodec.get());
    resampler.reset();
    skipUntil = target;
    nextVideoPts = target;
}

bool PlaybackSession::decodeAudio(const AVPacket* data) {
    if (avcodec_send_packet(audioCodec.get(), data) < 0 && data)
        return true; // a damaged packet is skipped
    while (avcodec_receive_frame(audioCodec.get(), audioFrame.get()) >= 0) {
        const bool queued = convertAudio(audioFrame.get());
        av_frame_unref(audioFrame.get());
        if (!queued)
            return false;
    }
    return true;
}

bool PlaybackSession::convertAudio(const AVFrame* frame) {
    // A frame the resampler cannot take is skipped.
    if (frame && resampler.prepareFor(frame) < 0)
        return true;
    if (!resampler)
        return true;

    const int inFrames = frame ? frame->nb_samples : 0;
    const int room = resampler.outputSamples(inFrames);
    if (room <= 0)
        return true;
    // What the resampler still holds comes out first, from before this frame's time stamp.
    const int64_t held = swr_get_delay(resampler.get(), outRate);
    std::vector<int16_t> samples(size_t(room) * size_t(outChannels));
    uint8_t* out = reinterpret_cast<uint8_t*>(samples.data());
    const int made = resampler.convert(
        &out, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inFrames);
    if (made <= 0)
        return true;
    samples.resize(size_t(made) * size_t(outChannels));

    double pts = -1;
    if (frame && frame->best_effort_timestamp != AV_NOPTS_VALUE)
        pts = secondsOf(frame->best_effort_timestamp, audioStream) - double(held) / outRate;
    return queueSound(std::move(samples), pts);
}

// Places a piece of sound on the time line at its time stamp: a gap before it stays silent
// and a part that overlaps sound already queued (or lies before a seek's target) is dropped.
// Small differences are taken as continuous sound. Pieces of any length are taken whole, so
// one long packet never holds up the pictures.
bool PlaybackSession::queueSound(std::vector<int16_t> samples, double pts) {
    std::unique_lock lock(mutex);
    for (;;) {
        if (closing || seekRequested)
            return false;
        followClockLocked();
        if (soundEnd - deviceFrameLocked() < int64_t(outRate) * soundAheadSeconds)
            break;
        wake.wait_for(lock, pollInterval);
    }
    const int64_t frames = int64_t(samples.size()) / outChannels;
    int64_t start = soundEnd;
    if (pts > -1) {
        const int64_t stamped = std::llround((pts - basePts) * outRate);
        if (std::abs(stamped - soundEnd) > std::llround(placementTolerance * outRate))
            start = stamped;
    }
    SoundPiece piece{start, std::move(samples)};
    if (start < soundEnd)
        piece.used = size_t(std::min(frames, soundEnd - start));
    if (int64_t(piece.used) >= frames)
        return true;
    soundEnd = start + frames;
    sound.push_back(std::move(piece));
    waitingForSound = false;
    soundMissing = false;
    return true;
}

bool PlaybackSession::decodeVideo(const AVPacket* data) {
    if (avcodec_send_packet(videoCodec.get(), data) < 0 && data)
        return true;
    for (;;) {
        ffmpeg::FramePtr frame(av_frame_alloc());
        if (!frame || avcodec_receive_frame(videoCodec.get(), frame.get()) < 0)
            return true;
        const AVStream* stream = input->streams[pictureStream];
        double length = 0;
        if (frame->pkt_duration > 0)
            length = double(frame->pkt_duration) * av_q2d(stream->time_base);
        else if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
            length = 1.0 / av_q2d(stream->avg_frame_rate);
        double pts = nextVideoPts;
        if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
            pts = secondsOf(frame->best_effort_timestamp, pictureStream);
        nextVideoPts = pts + length;
        if (pts + length <= skipUntil)
            continue;
        if (!queuePicture(std::move(frame), pts, length))
            return false;
    }
}

bool PlaybackSession::queuePicture(ffmpeg::FramePtr frame, double pts, double length) {
    const int bytes =
        av_image_get_buffer_size(AVPixelFormat(frame->format), frame->width, frame->height, 1);
    const size_t bytesEach = bytes > 0 ? size_t(bytes) : 0;
    std::unique_lock lock(mutex);
    for (;;) {
        if (closing || seekRequested)
            return false;
        followClockLocked();
        const size_t limit = pictureLimitLocked(bytesEach);
        if (pictures.size() < limit)
            break;
        // Playing with as many pictures queued as may be and still no sound: the file has
        // none here (it ended, or starts later), so the clock runs on over silence.
        if (running && soundStarvingLocked() && sound.empty()) {
            soundMissing = true;
            waitingForSound = false;
            continue;
        }
        wake.wait_for(lock, pollInterval);
    }
    videoEndPts = std::max(videoEndPts, pts + length);
    // The first picture after opening or seeking shows at once, also while paused.
    if (awaitingFirstPicture) {
        awaitingFirstPicture = false;
        shownPicture = std::move(frame);
    } else {
        pictures.push_back({std::move(frame), pts, bytesEach});
        pictureBytes += bytesEach;
    }
    return true;
}

bool PlaybackSession::finishInput() {
    if (audioCodec && !decodeAudio(nullptr))
        return false;
    if (resampler && !convertAudio(nullptr))
        return false;
    if (videoCodec && !decodeVideo(nullptr))
        return false;
    std::lock_guard lock(mutex);
    if (closing || seekRequested)
        return false;
    drained = true;
    waitingForSound = false;
    endPts = videoEndPts;
    if (audioStream >= 0)
        endPts = std::max(endPts, basePts + double(soundEnd) / outRate);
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
    if (!running || !sound.empty() || clockLocked() + 1e-6 < endPts) {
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
