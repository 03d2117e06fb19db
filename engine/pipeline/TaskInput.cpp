// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskInput.h"

#include "Decoder.h"
#include "EngineErrors.h"
#include "LocalFile.h"

#include <algorithm>
#include <cmath>

namespace {

// PCM streams whose header gives rate, channels and length need no stream-information
// pass, which would read megabytes of samples to learn nothing new.
bool headerIsEnough(const AVFormatContext* input) {
    if (input->nb_streams == 0)
        return false;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVCodecParameters* audio = stream->codecpar;
        if (audio->codec_type != AVMEDIA_TYPE_AUDIO ||
            av_get_bits_per_sample(audio->codec_id) <= 0 || audio->sample_rate <= 0 ||
            audio->ch_layout.nb_channels <= 0 || audio->bit_rate <= 0 ||
            stream->duration == AV_NOPTS_VALUE || stream->duration < 0)
            return false;
    }
    return true;
}

// Packets a PCM demuxer may look into for compressed sound behind its header.
constexpr int kPcmProbePackets = 4;

// The container duration the stream-information pass would give a PCM file.
void durationFromHeader(AVFormatContext* input) {
    std::int64_t longest = 0;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        longest =
            std::max(longest, av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q));
    }
    input->duration = longest;
}

void recordMediaInfo(const AVFormatContext* input, MediaInfo& info) {
    if (info.videoStreamIndex >= 0) {
        const AVStream* stream = input->streams[info.videoStreamIndex];
        const AVCodecParameters* video = stream->codecpar;
        info.videoHeight = video->height;
        info.videoWidth = video->width;
        info.videoCodecId = video->codec_id;
        info.videoBitRate = video->bit_rate;
        int num = stream->r_frame_rate.num;
        int den = stream->r_frame_rate.den;
        info.frameRate = den == 0 ? 0.0 : static_cast<double>(num / den);
        // A rate above 1000 fps is a time base, not a frame rate: read it as NTSC-style.
        if (info.frameRate > 1000) {
            den = 1001;
            info.frameRate = static_cast<double>(num / den);
        }
        info.frameRateDen = den;
        info.frameRateNum = num;
    }
    if (info.audioStreamIndex >= 0) {
        const AVCodecParameters* audio = input->streams[info.audioStreamIndex]->codecpar;
        info.audioCodecId = audio->codec_id;
        info.channels = audio->ch_layout.nb_channels;
        info.sampleRate = audio->sample_rate;
        info.audioBitRate = audio->bit_rate;
    }
    info.durationMicroseconds = input->duration;
    info.startSeconds = 0;
    info.durationSeconds = input->duration / 1000000;
}

} // namespace

int TaskInput::open(const std::string& name, int& probeCode, const InputNeeds& needs,
                    std::stop_token stop) {
    close();
    info = MediaInfo{};
    path = name;
    probeCode = kProbeCannotOpen;
    int result = ffmpeg::openLocalFile(name, context, stop);
    if (result < 0)
        return result;
    probeCode = kProbeNoStreamInfo;
    bool pcm = headerIsEnough(context.get());
    if (pcm && (result = settlePcmContent(name, stop, pcm)) < 0) {
        close();
        return result;
    }
    AVFormatContext* input = context.get();
    if (pcm) {
        durationFromHeader(input);
    } else if ((result = avformat_find_stream_info(input, nullptr)) < 0) {
        close();
        return result;
    }
    // A cover picture (an attached picture) is part of the tags, not a video.
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(input->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            info.videoStreamIndex = static_cast<int>(i);
    // FFmpeg's choice skips streams without a rate or channels (a damaged stream id makes
    // such a stream) and prefers one it can decode.
    const AVCodec* bestDecoder = nullptr;
    info.audioStreamIndex = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, &bestDecoder, 0);
    if (info.audioStreamIndex == AVERROR_DECODER_NOT_FOUND)
        info.audioStreamIndex = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (info.audioStreamIndex < 0)
        info.audioStreamIndex = -1;
    if (info.videoStreamIndex >= 0 && needs.videoDecoder) {
        const AVStream* stream = input->streams[info.videoStreamIndex];
        const int opened = ffmpeg::openDecoder(stream, 1, videoDecoder);
        if (opened < 0) {
            probeCode = opened == AVERROR_DECODER_NOT_FOUND ? kProbeNoVideoDecoder
                                                            : kProbeVideoDecoderFailed;
            close();
            return kErrorVideoDecoder;
        }
    }
    if (info.audioStreamIndex >= 0 && needs.audioDecoder) {
        const AVStream* stream = input->streams[info.audioStreamIndex];
        // An audio stream that cannot be decoded does not refuse the file here;
        // converting it fails later.
        ffmpeg::openDecoder(stream, needs.audioThreads, audioDecoder);
        // The demuxer skips the streams nothing reads, as ffmpeg's does for streams it does
        // not map: a damaged index entry of a film's pictures then cannot end its sound.
        for (unsigned i = 0; i < input->nb_streams; ++i)
            if (int(i) != info.audioStreamIndex &&
                !(needs.videoDecoder && int(i) == info.videoStreamIndex))
                input->streams[i]->discard = AVDISCARD_ALL;
    }
    recordMediaInfo(input, info);
    probeCode = kProbeOk;
    return 0;
}

int TaskInput::settlePcmContent(const std::string& name, std::stop_token stop, bool& pcm) {
    // A demuxer of PCM headers (WAV) looks into the samples for a compressed stream behind
    // a PCM tag (MP3 or AC-3 data under the tag of PCM) as the first packet is read: up to
    // 32 packets, every demuxer's probe run on each, milliseconds a file, which is most of
    // the work of a short one. The first packets tell it just as well, and the look must be
    // over before a decoder is chosen: the file is opened again with the demuxer found and a
    // short look, its first packet read and the input put back at its start.
    const ffmpeg::ReopenHints hints{context->iformat, kPcmProbePackets};
    int result = ffmpeg::openLocalFile(name, context, stop, hints);
    if (result < 0)
        return result;
    ffmpeg::PacketPtr first(av_packet_alloc());
    if (!first)
        return AVERROR(ENOMEM);
    AVFormatContext* input = context.get();
    pcm = headerIsEnough(input);
    if (pcm && av_read_frame(input, first.get()) >= 0) {
        // Compressed sound after all: analysed in full, as any other.
        pcm = headerIsEnough(input);
        if (pcm && av_seek_frame(input, -1, 0, AVSEEK_FLAG_BACKWARD) >= 0)
            return 0;
    }
    // Opened as before the look, where the first read or the way back failed (an empty or
    // damaged file then reads as it would have), or for the full analysis.
    return ffmpeg::openLocalFile(name, context, std::move(stop));
}

int TaskInput::openForTask(const std::string& name, const InputNeeds& needs) {
    int probeCode = kProbeOk;
    const int result = open(name, probeCode, needs);
    if (result < 0)
        return result;
    // Without audio there is nothing to write: fail before any file exists.
    if (info.audioStreamIndex < 0 || !audioDecoder)
        return kErrorNoAudioStream;
    frame.reset(av_frame_alloc());
    packet.reset(av_packet_alloc());
    if (!frame || !packet)
        return AVERROR(ENOMEM);
    return 0;
}

int TaskInput::readPacket() {
    return av_read_frame(context.get(), packet.get());
}

bool TaskInput::systemReadFailed() const {
    // Demuxers report damaged data with any code, EIO and ENOMEM among them; only the
    // file's own I/O context tells a failed read of the system.
    const AVIOContext* io = context ? context->pb : nullptr;
    return io && io->error < 0 && io->error != AVERROR_EOF && io->error != AVERROR_EXIT;
}

void TaskInput::close() {
    videoDecoder.reset();
    audioDecoder.reset();
    context.reset();
    frame.reset();
    packet.reset();
}

double TaskInput::rangeSeconds(double start, double duration) const {
    if (std::isfinite(duration))
        return duration;
    if (info.durationMicroseconds <= 0)
        return 0;
    return std::max(info.durationMicroseconds / 1e6 - start, 0.0);
}
