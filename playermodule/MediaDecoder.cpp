// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaDecoder.h"

#include "Compat.h"
#include "Decoder.h"
#include "LocalFile.h"

#include <algorithm>
#include <cmath>

namespace {

// The player plays one file at a time: its pictures get a few cores, so that a seek into
// a long group of pictures shows its picture soon.
constexpr int kVideoThreads = 4;

// Streams of the text-art demuxer turn plain text files into "video"; they are not media.
bool isTextArt(AVCodecID codec) {
    return codec == AV_CODEC_ID_ANSI || codec == AV_CODEC_ID_BINTEXT || codec == AV_CODEC_ID_XBIN ||
           codec == AV_CODEC_ID_IDF;
}

} // namespace

bool MediaDecoder::open(const std::string& path, std::stop_token stop) {
    // The file must open before its streams can be examined, and the stop token goes to the open
    // call. A failure of either step ends here, before any stream is chosen.
    if (ffmpeg::openLocalFile(path, input, std::move(stop)) < 0 ||
        avformat_find_stream_info(input.get(), nullptr) < 0)
        return false;

    const int bestAudio = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A decoder that opens without a sample rate or channels is dropped again, so audioCodec stays
    // set only together with audioStream. Later code tests just one of the two.
    if (bestAudio >= 0 && openDecoder(bestAudio, 1, audioCodec) && audioCodec->sample_rate > 0 &&
        audioCodec->ch_layout.nb_channels > 0)
        audioStream = bestAudio;
    else
        audioCodec.reset();

    const auto isPicture = [this](int index) {
        const AVCodecParameters* parameters = input->streams[index]->codecpar;
        return parameters->codec_type == AVMEDIA_TYPE_VIDEO && !isTextArt(parameters->codec_id) &&
               parameters->width > 0 && parameters->height > 0;
    };
    // FFmpeg lists cover art as a video stream too, so only the disposition flag tells it from a
    // moving picture.
    const auto isCover = [this](int index) {
        return (input->streams[index]->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
    };
    int video = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // FFmpeg's best choice may be a cover or text art. The loop below then takes the first real
    // moving picture instead.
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
    if (video >= 0 && openDecoder(video, kVideoThreads, videoCodec)) {
        // Set only once the decoder has opened. When it fails, a cover found above stays chosen
        // and can still be shown.
        pictureStream = video;
        coverStream = -1;
    }
    if (audioStream < 0 && pictureStream < 0 && coverStream < 0)
        return false;

    const int shown = pictureStream >= 0 ? pictureStream : coverStream;
    if (shown >= 0) {
        width = input->streams[shown]->codecpar->width;
        height = input->streams[shown]->codecpar->height;
    }
    // The demuxer then drops the packets of unused streams. A cover is discarded as well, since
    // decodeCover reads it from attached_pic and not from the packets.
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (int(i) != audioStream && int(i) != pictureStream)
            input->streams[i]->discard = AVDISCARD_ALL;

    // Kept in AV_TIME_BASE units. secondsOf subtracts it and seek adds it back, so callers count
    // from 0 even when the file's own clock starts later.
    startTime = input->start_time != AV_NOPTS_VALUE ? input->start_time : 0;
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0) {
        durationSeconds = double(input->duration) / AV_TIME_BASE;
    } else {
        // The container gives no length, so the longer of the two played streams counts, each
        // converted from its own time base.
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

bool MediaDecoder::openDecoder(int stream, int threads, ffmpeg::CodecContextPtr& codec) const {
    return ffmpeg::openDecoder(input->streams[stream], threads, codec) == 0;
}

void MediaDecoder::setSoundOutput(int rate, int channels) {
    outRate = rate;
    // convertAudio relies on this format: interleaved 16-bit samples that fit one int16_t buffer.
    resampler.setOutput(*ffmpeg::ChannelLayout::standard(channels).get(), AV_SAMPLE_FMT_S16, rate);
}

int MediaDecoder::soundRate() const {
    return audioCodec ? audioCodec->sample_rate : 0;
}

int MediaDecoder::soundChannels() const {
    return audioCodec ? audioCodec->ch_layout.nb_channels : 0;
}

double MediaDecoder::secondsOf(int64_t timestamp, int stream) const {
    const AVRational base = input->streams[stream]->time_base;
    // With a time base of 1/90000 and a startTime of 500000, timestamp 180000 is 2.0 - 0.5 = 1.5
    // seconds.
    return double(timestamp) * av_q2d(base) - double(startTime) / AV_TIME_BASE;
}

ffmpeg::FramePtr MediaDecoder::decodeCover() {
    ffmpeg::CodecContextPtr codec;
    if (coverStream < 0 || !openDecoder(coverStream, 1, codec))
        return nullptr;
    ffmpeg::FramePtr frame(av_frame_alloc());
    if (!frame || avcodec_send_packet(codec.get(), &input->streams[coverStream]->attached_pic) < 0)
        return nullptr;
    // The null packet marks the end of input, so a decoder that holds pictures back hands over its
    // only one.
    avcodec_send_packet(codec.get(), nullptr);
    if (avcodec_receive_frame(codec.get(), frame.get()) < 0)
        return nullptr;
    return frame;
}

void MediaDecoder::seek(double target) {
    const int64_t timestamp = int64_t(std::llround(target * AV_TIME_BASE)) + startTime;
    // Stream -1 means the timestamp is in AV_TIME_BASE units. It is also the upper limit, so the
    // demuxer looks for a point at or before the target, and decoding runs forward from there.
    avformat_seek_file(input.get(), -1, INT64_MIN, timestamp, timestamp, 0);
    // The decoders still hold data from the old position. Flushing also ends the draining that
    // finish started, so they accept packets again.
    if (audioCodec)
        avcodec_flush_buffers(audioCodec.get());
    if (videoCodec)
        avcodec_flush_buffers(videoCodec.get());
    resampler.reset();
    // Only decodeVideo drops by this mark; sound from before the target still reaches the sink
    // with its own time.
    skipUntil = target;
    nextVideoPts = target;
}

bool MediaDecoder::decodeNext(Sink& sink) {
    if (av_read_frame(input.get(), packet.get()) < 0)
        return false;
    if (packet->stream_index == audioStream)
        decodeAudio(packet.get(), sink);
    else if (packet->stream_index == pictureStream)
        decodeVideo(packet.get(), sink);
    av_packet_unref(packet.get());
    return true;
}

bool MediaDecoder::finish(Sink& sink) {
    // The order matters: draining the decoder feeds its last frames to the resampler, which is
    // emptied after that. False means the sink refused something.
    if (audioCodec && !decodeAudio(nullptr, sink))
        return false;
    if (resampler && !convertAudio(nullptr, sink))
        return false;
    if (videoCodec && !decodeVideo(nullptr, sink))
        return false;
    return true;
}

void MediaDecoder::release() {
    packet.reset();
    audioFrame.reset();
    resampler.reset();
    audioCodec.reset();
    videoCodec.reset();
    input.reset();
}

// Null data drains the decoder at the end of the file. False comes only from a sink that refuses
// the sound.
bool MediaDecoder::decodeAudio(const AVPacket* data, Sink& sink) {
    if (avcodec_send_packet(audioCodec.get(), data) < 0 && data)
        return true; // a damaged packet is skipped
    while (avcodec_receive_frame(audioCodec.get(), audioFrame.get()) >= 0) {
        const bool queued = convertAudio(audioFrame.get(), sink);
        av_frame_unref(audioFrame.get());
        if (!queued)
            return false;
    }
    return true;
}

bool MediaDecoder::convertAudio(const AVFrame* frame, Sink& sink) {
    // A frame the resampler cannot take is skipped.
    if (frame && resampler.prepareFor(frame) < 0)
        return true;
    if (!resampler)
        return true;

    const int inFrames = frame ? frame->nb_samples : 0;
    // This is the room to reserve for the output; the buffer is cut to the samples really made
    // after the conversion.
    const int room = resampler.outputSamples(inFrames);
    if (room <= 0)
        return true;
    // What the resampler still holds comes out first, from before this frame's time stamp.
    const int64_t held = swr_get_delay(resampler.get(), outRate);
    const int outChannels = resampler.outputLayout().channels();
    std::vector<int16_t> samples(size_t(room) * size_t(outChannels));
    uint8_t* out = reinterpret_cast<uint8_t*>(samples.data());
    const int made = resampler.convert(
        &out, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inFrames);
    if (made <= 0)
        return true;
    samples.resize(size_t(made) * size_t(outChannels));

    // -1 tells the sink that the time is unknown, as when the resampler is emptied without a
    // frame. Otherwise the held samples move the time back: 480 held at 48000 Hz turn 2.00 into
    // 1.99 seconds.
    double pts = -1;
    if (frame && frame->best_effort_timestamp != AV_NOPTS_VALUE)
        pts = secondsOf(frame->best_effort_timestamp, audioStream) - double(held) / outRate;
    return sink.takeSound(std::move(samples), pts);
}

// Falls back from the given duration to the average frame rate, so 25 pictures a second give 0.04,
// and to 0 when neither is known.
double MediaDecoder::pictureLength(int64_t duration) const {
    const AVStream* stream = input->streams[pictureStream];
    if (duration > 0)
        return double(duration) * av_q2d(stream->time_base);
    if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
        return 1.0 / av_q2d(stream->avg_frame_rate);
    return 0;
}

bool MediaDecoder::decodeVideo(const AVPacket* data, Sink& sink) {
    // Before a seek's target, pictures no other picture refers to are not decoded at all:
    // they would be dropped anyway, and a seek into a long group of pictures decodes far
    // fewer this way.
    if (data) {
        const bool early =
            data->pts != AV_NOPTS_VALUE &&
            secondsOf(data->pts, pictureStream) + pictureLength(data->duration) <= skipUntil;
        // Set anew for each packet. With a target of 10 s and a length of 0.04, a packet at 9.90
        // ends early and may be skipped, while one at 9.98 is decoded in full.
        videoCodec->skip_frame = early ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
    }
    if (avcodec_send_packet(videoCodec.get(), data) < 0 && data)
        return true;
    for (;;) {
        // Each picture needs a fresh frame, because the sink takes ownership of it.
        ffmpeg::FramePtr frame(av_frame_alloc());
        if (!frame || avcodec_receive_frame(videoCodec.get(), frame.get()) < 0)
            return true;
        const double length = pictureLength(ffmpeg::frameDuration(frame.get()));
        double pts = nextVideoPts;
        if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
            pts = secondsOf(frame->best_effort_timestamp, pictureStream);
        // Updated before the check below, so dropped pictures also advance the time guessed for a
        // following one without a timestamp.
        nextVideoPts = pts + length;
        if (pts + length <= skipUntil)
            continue;
        if (!sink.takePicture(std::move(frame), pts, length))
            return false;
    }
}
