#include "PlaybackSession.h"

extern "C" {
#include <libavutil/channel_layout.h>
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
constexpr size_t picturesAhead = 8;
// When the sound runs dry (the file puts its pictures far ahead of its sound) more pictures
// may queue so the demuxer can reach the sound; beyond this the oldest is dropped.
constexpr size_t picturesMost = 64;
constexpr auto pollInterval = 10ms;

// Streams of the text-art demuxer turn plain text files into "video"; they are not media.
bool isTextArt(AVCodecID codec) {
    return codec == AV_CODEC_ID_ANSI || codec == AV_CODEC_ID_BINTEXT || codec == AV_CODEC_ID_XBIN ||
           codec == AV_CODEC_ID_IDF;
}

} // namespace

std::shared_ptr<PlaybackSession> PlaybackSession::open(const std::string& path,
                                                       const std::atomic<int>* volume,
                                                       FinishedHandler onFinished) {
    std::shared_ptr<PlaybackSession> session(new PlaybackSession);
    session->volume = volume;
    session->onFinished = std::move(onFinished);
    if (!session->openInput(path))
        return nullptr;
    if (session->audioStream >= 0)
        session->openAudioDevice();
    session->decodeThread = std::thread([self = session] {
        pthread_setname_np(pthread_self(), "PlayerDecode");
        // Out of memory the thread just stops feeding; nothing may escape it.
        try {
            self->decodeLoop();
        } catch (...) {
        }
    });
    return session;
}

PlaybackSession::~PlaybackSession() {
    if (device != 0)
        SDL_CloseAudioDevice(device);
    if (audioSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (decodeThread.joinable())
        decodeThread.detach();
    av_channel_layout_uninit(&resamplerLayout);
}

bool PlaybackSession::openInput(const std::string& path) {
    // Only the local file itself: a name never reaches a network or composite protocol.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* context = nullptr;
    const std::string url = "file:" + path;
    const int opened = avformat_open_input(&context, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return false;
    input.reset(context);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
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
    const AVCodecParameters* parameters = input->streams[stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder)
        return false;
    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), parameters) < 0 ||
        avcodec_open2(codec.get(), decoder, nullptr) < 0) {
        codec.reset();
        return false;
    }
    codec->pkt_timebase = input->streams[stream]->time_base;
    return true;
}

void PlaybackSession::openAudioDevice() {
    const int sourceChannels = audioCodec->ch_layout.nb_channels;
    // SDL re-reads its driver choice at each initialisation, so a sound server that appears
    // later is used by the next file.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audioSubsystem = true;
        SDL_AudioSpec wanted{};
        wanted.freq = audioCodec->sample_rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = Uint8(std::min(sourceChannels, 2));
        wanted.samples = wanted.freq > 48000 ? 2048 : 1024;
        wanted.callback = &PlaybackSession::fillAudio;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        device =
            SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device != 0) {
            useDevice = true;
            outRate = obtained.freq;
            outChannels = obtained.channels;
        } else {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            audioSubsystem = false;
        }
    }
    // Without a device playback runs silently on the wall clock.
    if (!useDevice) {
        outRate = audioCodec->sample_rate;
        outChannels = std::min(sourceChannels, 2);
    }
    ringCapacity = size_t(outRate);
    ring.assign(ringCapacity * size_t(outChannels), 0);
}

void PlaybackSession::fillAudio(void* session, Uint8* stream, int length) {
    auto* self = static_cast<PlaybackSession*>(session);
    self->mix(reinterpret_cast<int16_t*>(stream),
              length / int(sizeof(int16_t)) / self->outChannels);
}

void PlaybackSession::mix(int16_t* out, int frames) {
    const size_t wanted = size_t(frames);
    size_t copied = 0;
    {
        std::lock_guard lock(mutex);
        if (running && !seekRequested && !finished && !closing) {
            const int32_t level = volume->load(std::memory_order_relaxed);
            const size_t channels = size_t(outChannels);
            while (copied < wanted && ringFrames > 0) {
                const size_t run =
                    std::min({wanted - copied, ringFrames, ringCapacity - ringStart});
                const int16_t* from = ring.data() + ringStart * channels;
                int16_t* to = out + copied * channels;
                for (size_t i = 0; i < run * channels; ++i)
                    to[i] = int16_t(int32_t(from[i]) * level / 65535);
                ringStart = (ringStart + run) % ringCapacity;
                ringFrames -= run;
                copied += run;
            }
            consumedFrames += int64_t(copied);
            // Once all sound is out, the clock keeps going over silence so pictures that
            // outlast the sound are shown and the end is reached.
            if (drained)
                consumedFrames += int64_t(wanted - copied);
        }
    }
    std::memset(out + copied * size_t(outChannels), 0,
                (wanted - copied) * size_t(outChannels) * sizeof(int16_t));
    wake.notify_all();
}

void PlaybackSession::Start() {
    {
        std::lock_guard lock(mutex);
        if (!running) {
            running = true;
            runStart = Clock::now();
        }
    }
    if (device != 0)
        SDL_PauseAudioDevice(device, 0);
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
    if (device != 0)
        SDL_PauseAudioDevice(device, 1);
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
        ringStart = 0;
        ringFrames = 0;
        pictures.clear();
        basePts = seekTarget;
        audioNextPts = seekTarget;
        consumedFrames = 0;
        wallAccumulated = 0;
        runStart = Clock::now();
        drained = false;
        finished = false;
    }
    wake.notify_all();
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

void PlaybackSession::shutdown() {
    bool threadInCallback = false;
    {
        std::lock_guard lock(mutex);
        closing = true;
        threadInCallback = inCallback;
    }
    wake.notify_all();
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (audioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem = false;
    }
    if (!decodeThread.joinable())
        return;
    if (threadInCallback || decodeThread.get_id() == std::this_thread::get_id())
        decodeThread.detach();
    else
        decodeThread.join();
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

double PlaybackSession::clockLocked() const {
    if (useDevice)
        return basePts + double(consumedFrames) / outRate;
    return basePts + wallElapsedLocked();
}

// Drops what the clock has passed: sound on the wall clock (no device plays it) and pictures.
void PlaybackSession::followClockLocked() {
    const double now = clockLocked();
    if (!useDevice && ringFrames > 0) {
        const double ringStartPts = audioNextPts - double(ringFrames) / outRate;
        if (now > ringStartPts) {
            const size_t passed =
                std::min(ringFrames, size_t(std::ceil((now - ringStartPts) * outRate)));
            ringStart = (ringStart + passed) % ringCapacity;
            ringFrames -= passed;
        }
    }
    while (!pictures.empty() && pictures.front().pts <= now) {
        shownPicture = std::move(pictures.front().frame);
        pictures.pop_front();
    }
}

bool PlaybackSession::audioStarvingLocked() const {
    return audioStream >= 0 && ringFrames < size_t(outRate / 4);
}

size_t PlaybackSession::freeRingFramesLocked() const {
    return ringCapacity - ringFrames;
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
                awaitingFirstAudio = true;
                awaitingFirstPicture = true;
                videoEndPts = target;
            } else if (drained) {
                waitForEnd(lock);
                continue;
            }
        }
        if (target >= 0) {
            seekInput(target);
            endOfInput = false;
            continue;
        }
        if (endOfInput)
            continue;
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
    AVChannelLayout layout{};
    if (frame && frame->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_copy(&layout, &frame->ch_layout);
    else
        av_channel_layout_default(&layout, frame ? frame->ch_layout.nb_channels
                                                 : resamplerLayout.nb_channels);
    if (frame &&
        (!resampler || frame->format != resamplerFormat || frame->sample_rate != resamplerRate ||
         av_channel_layout_compare(&layout, &resamplerLayout) != 0)) {
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, outChannels);
        SwrContext* context = nullptr;
        const int made =
            swr_alloc_set_opts2(&context, &outLayout, AV_SAMPLE_FMT_S16, outRate, &layout,
                                AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        resampler.reset(context);
        if (made < 0 || swr_init(resampler.get()) < 0) {
            resampler.reset();
            av_channel_layout_uninit(&layout);
            return true;
        }
        av_channel_layout_uninit(&resamplerLayout);
        av_channel_layout_copy(&resamplerLayout, &layout);
        resamplerFormat = frame->format;
        resamplerRate = frame->sample_rate;
    }
    av_channel_layout_uninit(&layout);
    if (!resampler)
        return true;

    const int inFrames = frame ? frame->nb_samples : 0;
    const int room = swr_get_out_samples(resampler.get(), inFrames);
    if (room <= 0)
        return true;
    converted.resize(size_t(room) * size_t(outChannels));
    uint8_t* out = reinterpret_cast<uint8_t*>(converted.data());
    const int made =
        swr_convert(resampler.get(), &out, room,
                    frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inFrames);
    if (made <= 0)
        return true;

    double pts = -1;
    if (frame && frame->best_effort_timestamp != AV_NOPTS_VALUE)
        pts = secondsOf(frame->best_effort_timestamp, audioStream);
    const int16_t* samples = converted.data();
    int frames = made;
    if (pts >= 0 && pts < skipUntil) {
        // After a seek the sound starts exactly at the asked place, not at the packet before.
        const int early = int(std::min<double>(frames, std::llround((skipUntil - pts) * outRate)));
        samples += size_t(early) * size_t(outChannels);
        frames -= early;
        pts = skipUntil;
        if (frames <= 0)
            return true;
    }
    return queueAudio(samples, frames, pts);
}

bool PlaybackSession::queueAudio(const int16_t* samples, int frames, double pts) {
    const size_t channels = size_t(outChannels);
    size_t left = size_t(frames);
    while (left > 0) {
        std::unique_lock lock(mutex);
        for (;;) {
            if (closing || seekRequested)
                return false;
            followClockLocked();
            if (freeRingFramesLocked() > 0)
                break;
            wake.wait_for(lock, pollInterval);
        }
        if (awaitingFirstAudio) {
            awaitingFirstAudio = false;
            if (pts >= 0) {
                audioNextPts = pts;
                // The device clock starts where the sound does, not where the seek aimed.
                if (useDevice && consumedFrames == 0 && ringFrames == 0)
                    basePts = pts;
            }
        }
        const size_t run = std::min(
            {left, freeRingFramesLocked(), ringCapacity - (ringStart + ringFrames) % ringCapacity});
        const size_t at = (ringStart + ringFrames) % ringCapacity;
        std::copy_n(samples, run * channels, ring.data() + at * channels);
        ringFrames += run;
        audioNextPts += double(run) / outRate;
        samples += run * channels;
        left -= run;
    }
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
    std::unique_lock lock(mutex);
    for (;;) {
        if (closing || seekRequested)
            return false;
        followClockLocked();
        if (pictures.size() < picturesAhead)
            break;
        if (audioStarvingLocked()) {
            if (pictures.size() >= picturesMost)
                pictures.pop_front();
            break;
        }
        wake.wait_for(lock, pollInterval);
    }
    videoEndPts = std::max(videoEndPts, pts + length);
    // The first picture after opening or seeking shows at once, also while paused.
    if (awaitingFirstPicture) {
        awaitingFirstPicture = false;
        shownPicture = std::move(frame);
    } else {
        pictures.push_back({std::move(frame), pts});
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
    endPts = std::max(audioStream >= 0 ? audioNextPts : 0.0, videoEndPts);
    return true;
}

// Everything is queued: wait until it has played, then report the end once. The callback is
// called without the lock, so the user-interface thread can Stop, SetPos or Close meanwhile.
void PlaybackSession::waitForEnd(std::unique_lock<std::mutex>& lock) {
    if (finished) {
        wake.wait(lock, [this] { return closing || seekRequested; });
        return;
    }
    followClockLocked();
    if (!running || ringFrames > 0 || clockLocked() + 1e-6 < endPts) {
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
