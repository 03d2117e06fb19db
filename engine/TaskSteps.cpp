/*
 * Converts the audio of an input file to MP3 or WMA in stages that keep their state in the
 * AVConvert engine. Packets are decoded, frames are placed against the clip range and resampled to
 * the encoder's format, and the samples wait in a FIFO until they fill an encoder frame, whose
 * packets go to the muxer. The input must be open before prepareOutput, which reads its decoder's
 * format and its tags, and startClip needs the encoder that prepareOutput opens. The FIFO and the
 * encoder outlive closeInput, while the resampler goes with the input.
 */
#include "TaskSteps.h"

#include "Tags.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>

namespace steps {

namespace {

// Encoders that take any frame size get frames of this many samples.
constexpr int kVariableFrameSamples = 4096;

bool isTargetCodec(int codecId) {
    return codecId == AV_CODEC_ID_MP3 || codecId == AV_CODEC_ID_WMAV1 ||
           codecId == AV_CODEC_ID_WMAV2;
}

const AVCodec* findEncoder(int codecId) {
    // Debian's FFmpeg carries two MP3 encoders; LAME is the one worth listening to.
    if (codecId == AV_CODEC_ID_MP3)
        if (const AVCodec* lame = avcodec_find_encoder_by_name("libmp3lame"))
            return lame;
    return avcodec_find_encoder(static_cast<AVCodecID>(codecId));
}

bool supportsFormat(const AVCodec* codec, AVSampleFormat format) {
    // A codec without a list states no restriction, so any format counts as accepted.
    if (!codec->sample_fmts)
        return true;
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == format)
            return true;
    return false;
}

// The decoder's own format when the encoder takes it (packed or planar), so the
// resampler has the least to do; otherwise the encoder's preferred format.
AVSampleFormat chooseSampleFormat(const AVCodec* codec, AVSampleFormat decoded) {
    if (decoded != AV_SAMPLE_FMT_NONE) {
        // For decoded packed float and an encoder that lists only planar float, the first
        // candidate fails and the second matches: the samples are rearranged but their values stay
        // as they are.
        for (AVSampleFormat candidate :
             {decoded, av_get_planar_sample_fmt(decoded), av_get_packed_sample_fmt(decoded)})
            if (supportsFormat(codec, candidate))
                return candidate;
    }
    return codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
}

// On failure the context can be left allocated but not open, so openInput drops it instead of
// keeping a decoder that cannot be used.
int openDecoder(const AVStream* stream, const AVCodec* decoder, ffmpeg::CodecContextPtr& context) {
    context.reset(avcodec_alloc_context3(decoder));
    if (!context)
        return AVERROR(ENOMEM);
    int result = avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (result < 0)
        return result;
    // Tells the decoder the unit of the packet timestamps; queueFrame later reads the frame's
    // timestamp in this same stream time base.
    context->pkt_timebase = stream->time_base;
    context->thread_count = 0; // as many threads as the decoder can use
    return avcodec_open2(context.get(), decoder, nullptr);
}

// Valid only after avcodec_open2, which is where the encoder sets its frame_size.
int frameSamples(const AVCodecContext* encoder) {
    if (encoder->frame_size <= 0 ||
        (encoder->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        return kVariableFrameSamples;
    return encoder->frame_size;
}

// Empties the encoder after each frame sent, so that the next avcodec_send_frame is not refused
// for waiting output.
int writePackets(AVConvert& engine) {
    AVCodecContext* encoder = engine.audioEncoderContext.get();
    AVPacket* packet = engine.encodedPacket.get();
    for (;;) {
        int result = avcodec_receive_packet(encoder, packet);
        // EAGAIN means the encoder wants more input and EOF that it is fully drained; both are the
        // normal way out of the loop.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return 0;
        if (result < 0)
            return result;
        packet->stream_index = engine.audioOutputStream->index;
        // The encoder stamps packets in samples, but the muxer may have replaced the stream's time
        // base while writing the header, so the conversion reads the stream's current value.
        av_packet_rescale_ts(packet, encoder->time_base, engine.audioOutputStream->time_base);
        // The muxer takes over the packet's data and leaves the packet blank, also on failure, so
        // it can be reused without an unref.
        result = av_interleaved_write_frame(engine.outputContext.get(), packet);
        engine.lastResult = result;
        if (result < 0)
            return result;
    }
}

// Sends one frame of FIFO samples to the encoder; a short last frame is padded with
// silence when the encoder needs whole frames.
int encodeFromFifo(AVConvert& engine, int samples) {
    AVCodecContext* encoder = engine.audioEncoderContext.get();
    AVFrame* frame = engine.encoderFrame.get();
    const bool shortFrameAllowed =
        encoder->frame_size <= 0 ||
        (encoder->codec->capabilities &
         (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE));
    // With 500 samples left and a fixed frame of 2048, the frame is sent as 2048 with 1548 samples
    // of silence behind the audio; an encoder that takes short frames gets just the 500.
    const int frameSize = shortFrameAllowed ? samples : engine.audioFrameSamples;
    // The encoder may still hold a reference to the buffer of the previous frame; writing into it
    // without this call could change audio that is not encoded yet.
    int result = av_frame_make_writable(frame);
    if (result < 0)
        return result;
    if (av_audio_fifo_read(engine.audioFifo.get(), reinterpret_cast<void**>(frame->data), samples) <
        samples)
        return AVERROR(EIO);
    if (frameSize > samples)
        av_samples_set_silence(frame->data, samples, frameSize - samples,
                               encoder->ch_layout.nb_channels, encoder->sample_fmt);
    frame->nb_samples = frameSize;
    // The pts counts samples, matching the encoder's time base of 1/sample_rate. The counter then
    // grows by the real samples only, without the padding.
    frame->pts = engine.samplesWritten;
    engine.samplesWritten += samples;
    // Priming silence is not part of the audible time. With 2048 priming samples at 44100 Hz, 4096
    // written samples give 2048 / 44100, about 0.046 seconds, and the first frame alone gives 0.
    engine.audioClock = static_cast<double>(std::max<std::int64_t>(
                            engine.samplesWritten - engine.primingSamples, 0)) /
                        encoder->sample_rate;
    result = avcodec_send_frame(encoder, frame);
    if (result < 0)
        return result;
    return writePackets(engine);
}

// Leaves less than one frame in the FIFO; finishOutput sends that rest, or the samples of a
// following input complete it.
int encodeWholeFrames(AVConvert& engine) {
    while (av_audio_fifo_size(engine.audioFifo.get()) >= engine.audioFrameSamples) {
        const int result = encodeFromFifo(engine, engine.audioFrameSamples);
        if (result < 0)
            return result;
    }
    return 0;
}

int makeResampler(AVConvert& engine, const AVFrame* frame) {
    const AVCodecContext* encoder = engine.audioEncoderContext.get();
    AVChannelLayout inputLayout{};
    // A frame that gives only a channel count gets the default layout for that count, so that the
    // resampler knows which channel is which.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inputLayout, frame->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&inputLayout, &frame->ch_layout);
    AVChannelLayout outputLayout{};
    av_channel_layout_copy(&outputLayout, &encoder->ch_layout);
    SwrContext* resampler = nullptr;
    int result = swr_alloc_set_opts2(
        &resampler, &outputLayout, encoder->sample_fmt, encoder->sample_rate, &inputLayout,
        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    engine.resampleContext.reset(resampler);
    if (result >= 0)
        result = swr_init(resampler);
    av_channel_layout_uninit(&engine.resamplerInputLayout);
    // The frame's own layout is remembered, not the default put in its place: an unspecified
    // layout does not compare equal to a specified one, so resamplerFits would otherwise ask for a
    // new resampler on every such frame.
    av_channel_layout_copy(&engine.resamplerInputLayout, &frame->ch_layout);
    av_channel_layout_uninit(&inputLayout);
    av_channel_layout_uninit(&outputLayout);
    engine.resamplerInputRate = frame->sample_rate;
    engine.resamplerInputFormat = frame->format;
    // A resampler that failed to initialise is dropped, so resamplerFits stays false and the next
    // frame tries again.
    if (result < 0)
        engine.resampleContext.reset();
    return result;
}

bool resamplerFits(const AVConvert& engine, const AVFrame* frame) {
    return engine.resampleContext && engine.resamplerInputRate == frame->sample_rate &&
           engine.resamplerInputFormat == frame->format &&
           av_channel_layout_compare(&engine.resamplerInputLayout, &frame->ch_layout) == 0;
}

// Resamples `count` input samples (null input: the resampler's delayed samples) into the
// FIFO, keeping within the clip's sample limit, then encodes whole frames.
int resampleIntoFifo(AVConvert& engine, const uint8_t** input, int count) {
    SwrContext* resampler = engine.resampleContext.get();
    if (!resampler)
        return 0;
    AVFrame* out = engine.resampledFrame.get();
    const AVCodecContext* encoder = engine.audioEncoderContext.get();
    // An upper bound that includes the samples the resampler still delays, so the conversion below
    // has room for everything it can give.
    const int capacity = swr_get_out_samples(resampler, count);
    if (capacity <= 0)
        return 0;
    // The buffer is reused while it is large enough. Unreferencing it clears its format, rate and
    // layout too, so these are set again before the new buffer is allocated; the minimum of 8192
    // samples saves reallocations for small frames.
    if (!out->data[0] || out->nb_samples < capacity) {
        av_frame_unref(out);
        out->format = encoder->sample_fmt;
        out->sample_rate = encoder->sample_rate;
        av_channel_layout_copy(&out->ch_layout, &encoder->ch_layout);
        out->nb_samples = std::max(capacity, 8192);
        int result = av_frame_get_buffer(out, 0);
        if (result < 0)
            return result;
    }
    int converted = swr_convert(resampler, out->data, out->nb_samples, input, count);
    if (converted < 0)
        return 0; // treated like undecodable audio
    auto& clip = engine.clip;
    // Counted in output samples. With a limit of 44100 and 43000 already queued, the room is 1100:
    // of 1200 converted samples 1100 are kept and the clip is marked as reached. An exact fit
    // marks it too, so that reading can stop at once.
    const std::int64_t room = clip.sampleLimit - clip.samplesQueued;
    if (converted >= room) {
        converted = static_cast<int>(std::max<std::int64_t>(room, 0));
        clip.reached = true;
    }
    if (converted > 0) {
        if (av_audio_fifo_write(engine.audioFifo.get(), reinterpret_cast<void**>(out->data),
                                converted) < converted)
            return AVERROR(ENOMEM);
        clip.samplesQueued += converted;
    }
    return encodeWholeFrames(engine);
}

// Places a decoded frame in the clip and passes on the part at or after the start. Returns a
// negative code only for failures on the output side; a frame for which no resampler can be made
// is skipped.
int queueFrame(AVConvert& engine, const AVFrame* frame) {
    if (!resamplerFits(engine, frame)) {
        // Whatever the old resampler still holds belongs before this frame.
        int result = resampleIntoFifo(engine, nullptr, 0);
        if (result < 0)
            return result;
        if (makeResampler(engine, frame) < 0)
            return 0;
    }
    auto& clip = engine.clip;
    // The timestamp is read once per input, for the first frame that gets here; from then on the
    // position advances by the number of samples decoded.
    if (!clip.positionKnown) {
        const AVStream* stream = engine.inputContext->streams[engine.audioStreamIndex];
        const std::int64_t ts = frame->best_effort_timestamp;
        if (ts != AV_NOPTS_VALUE) {
            // Stream timestamps need not begin at zero, so the stream's start time is taken off
            // before converting to samples at the frame's rate.
            const std::int64_t origin =
                stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
            clip.inputPosition =
                av_rescale_q(ts - origin, stream->time_base, AVRational{1, frame->sample_rate});
        } else {
            // Without a timestamp, a seek is taken to have landed exactly on the clip start;
            // without a seek, the frame is taken as the beginning of the input.
            clip.inputPosition = clip.seeked ? clip.startSample : 0;
        }
        clip.positionKnown = true;
    }
    const std::int64_t frameStart = clip.inputPosition;
    clip.inputPosition += frame->nb_samples;
    // The whole frame lies before the start. The position has already moved past it, which keeps
    // the count right for the next frame.
    if (clip.inputPosition <= clip.startSample)
        return 0;
    // With startSample 120000, a frame of 1024 samples at 119500 ends at 120524: 500 samples are
    // skipped and 524 go on. Frames after the start give a negative difference, held at 0.
    const int skip = static_cast<int>(std::max<std::int64_t>(clip.startSample - frameStart, 0));
    const int channels = frame->ch_layout.nb_channels;
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const int bytesPerSample = av_get_bytes_per_sample(format);
    const uint8_t* planes[AV_NUM_DATA_POINTERS] = {};
    const bool planar = av_sample_fmt_is_planar(format);
    const int planeCount = planar ? channels : 1;
    std::vector<const uint8_t*> manyPlanes; // only for more planes than a frame holds inline
    const uint8_t** input = planes;
    if (planeCount > AV_NUM_DATA_POINTERS) {
        manyPlanes.resize(planeCount);
        input = manyPlanes.data();
    }
    // Packed audio has all channels in one plane, so the skip covers every channel there. Skipping
    // 500 samples of 16-bit stereo moves 2000 bytes in the packed plane, or 1000 bytes in each of
    // two planar ones.
    const int offset = skip * bytesPerSample * (planar ? 1 : channels);
    // extended_data reaches all planes, including those beyond the fixed number that the frame's
    // data array can hold.
    for (int p = 0; p < planeCount; ++p)
        input[p] = frame->extended_data[p] + offset;
    return resampleIntoFifo(engine, input, frame->nb_samples - skip);
}

} // namespace

ffmpeg::InputContextPtr openLocalFile(const std::string& path) {
    // Always a local file: a name such as "http://..." or "a:b.wav" is a file name,
    // and nothing the file refers to may reach beyond local files either.
    const std::string url = "file:" + path;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* input = nullptr;
    const int result = avformat_open_input(&input, url.c_str(), nullptr, &options);
    // Options that were not consumed remain in the dictionary and belong to the caller, whether or
    // not opening succeeded.
    av_dict_free(&options);
    // On failure avformat_open_input has already freed the context, so there is nothing to own.
    return ffmpeg::InputContextPtr(result < 0 ? nullptr : input);
}

int usableTaskCount(const AVConvert& engine) {
    // A negative taskCount is raised to 0 before the cast, since it would otherwise turn into a
    // huge unsigned number. With 5 tasks but only 3 entries in clipStart, 3 are usable.
    const std::size_t count =
        std::min({static_cast<std::size_t>(std::max(engine.taskCount, 0)), engine.inputNames.size(),
                  engine.outputNames.size(), engine.taskStatus.size(), engine.clipStart.size(),
                  engine.clipDuration.size()});
    return static_cast<int>(count);
}

// A failure after openInput succeeded leaves the input open; closing it is up to the caller.
int openTaskInput(AVConvert& engine, const std::string& name) {
    const int result = openInput(engine, name);
    if (result != kProbeOk)
        return result;
    // Without audio there is nothing to write: fail before any file exists.
    if (engine.audioStreamIndex < 0 || !engine.audioDecoderContext)
        return AVERROR_STREAM_NOT_FOUND;
    // The audio fields are left alone because they hold the target codec, channels, sample rate
    // and bit rate that prepareOutput gives to the encoder.
    recordMediaInfo(engine, false);
    engine.decodedFrame.reset(av_frame_alloc());
    engine.inputPacket.reset(av_packet_alloc());
    if (!engine.decodedFrame || !engine.inputPacket)
        return AVERROR(ENOMEM);
    return 0;
}

int openInput(AVConvert& engine, const std::string& name) {
    // Everything from the previous input is cleared first, so an early return leaves no stream
    // index or decoder of an older file behind. The decoders go before the input they were set up
    // from.
    engine.videoStreamIndex = -1;
    engine.audioStreamIndex = -1;
    engine.videoDecoderContext.reset();
    engine.audioDecoderContext.reset();
    engine.videoDecoder = nullptr;
    engine.audioDecoder = nullptr;
    engine.inputContext.reset();
    if (name.empty())
        return kProbeCannotOpen;
    engine.inputContext = openLocalFile(name);
    AVFormatContext* input = engine.inputContext.get();
    if (!input)
        return kProbeCannotOpen;
    if (avformat_find_stream_info(input, nullptr) < 0) {
        engine.inputContext.reset();
        return kProbeNoStreamInfo;
    }
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVMediaType type = input->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO)
            engine.videoStreamIndex = static_cast<int>(i);
        else if (type == AVMEDIA_TYPE_AUDIO)
            engine.audioStreamIndex = static_cast<int>(i);
    }
    if (engine.videoStreamIndex >= 0) {
        const AVStream* stream = input->streams[engine.videoStreamIndex];
        engine.videoDecoder = avcodec_find_decoder(stream->codecpar->codec_id);
        // Unlike audio, video that cannot be decoded refuses the whole file, even when its audio
        // could be converted.
        if (!engine.videoDecoder) {
            closeInput(engine);
            return kProbeNoVideoDecoder;
        }
        if (openDecoder(stream, engine.videoDecoder, engine.videoDecoderContext) < 0) {
            closeInput(engine);
            return kProbeVideoDecoderFailed;
        }
    }
    if (engine.audioStreamIndex >= 0) {
        const AVStream* stream = input->streams[engine.audioStreamIndex];
        engine.audioDecoder = avcodec_find_decoder(stream->codecpar->codec_id);
        // An audio stream that cannot be decoded does not refuse the file here;
        // converting it fails later.
        if (!engine.audioDecoder ||
            openDecoder(stream, engine.audioDecoder, engine.audioDecoderContext) < 0)
            engine.audioDecoderContext.reset();
    }
    return kProbeOk;
}

void recordMediaInfo(AVConvert& engine, bool withAudio) {
    const AVFormatContext* input = engine.inputContext.get();
    if (engine.videoStreamIndex >= 0) {
        const AVStream* stream = input->streams[engine.videoStreamIndex];
        const AVCodecParameters* video = stream->codecpar;
        engine.videoHeight = video->height;
        engine.videoWidth = video->width;
        engine.videoCodecId = video->codec_id;
        engine.videoBitRate = video->bit_rate;
        int num = stream->r_frame_rate.num;
        int den = stream->r_frame_rate.den;
        // A denominator of 0 stands for an unknown rate and gives 0 here instead of a division by
        // zero.
        engine.frameRate = den == 0 ? 0.0 : static_cast<double>(num / den);
        // A rate above 1000 fps is a time base, not a frame rate: read it as NTSC-style.
        if (engine.frameRate > 1000) {
            den = 1001;
            engine.frameRate = static_cast<double>(num / den);
        }
        engine.frameRateDen = den;
        engine.frameRateNum = num;
    } else {
        engine.videoHeight = engine.videoWidth = engine.videoCodecId = 0;
        engine.videoBitRate = 0;
        engine.frameRate = 0;
        engine.frameRateNum = engine.frameRateDen = 0;
    }
    if (withAudio) {
        if (engine.audioStreamIndex >= 0) {
            const AVCodecParameters* audio = input->streams[engine.audioStreamIndex]->codecpar;
            engine.audioCodecId = audio->codec_id;
            engine.channels = audio->ch_layout.nb_channels;
            engine.sampleRate = audio->sample_rate;
            engine.audioBitRate = audio->bit_rate;
        } else {
            engine.audioCodecId = engine.channels = engine.sampleRate = 0;
            engine.audioBitRate = 0;
        }
    }
    engine.durationMicroseconds = input->duration;
    engine.startSeconds = 0;
    engine.durationSeconds = input->duration / 1000000;
}

// Also forgets the format the resampler was made for, so the first frame of the next input gets a
// new one. Samples still delayed in the resampler are lost here unless decodeAudioPacket was
// called with null first.
void closeInput(AVConvert& engine) {
    engine.resampleContext.reset();
    av_channel_layout_uninit(&engine.resamplerInputLayout);
    engine.resamplerInputRate = 0;
    engine.resamplerInputFormat = -1;
    engine.videoDecoderContext.reset();
    engine.audioDecoderContext.reset();
    engine.inputContext.reset();
}

int prepareOutput(AVConvert& engine, const std::string& startName) {
    // The container is chosen from the extension of the name; no file needs to exist for that.
    engine.outputFormat = av_guess_format(nullptr, startName.c_str(), nullptr);
    if (!engine.outputFormat)
        return AVERROR_MUXER_NOT_FOUND;
    if (!isTargetCodec(engine.audioCodecId))
        return AVERROR_ENCODER_NOT_FOUND;
    engine.audioEncoder = findEncoder(engine.audioCodecId);
    if (!engine.audioEncoder)
        return AVERROR_ENCODER_NOT_FOUND;

    AVFormatContext* output = nullptr;
    int result = avformat_alloc_output_context2(&output, engine.outputFormat, nullptr, nullptr);
    if (result < 0)
        return result;
    engine.outputContext.reset(output);

    engine.audioEncoderContext.reset(avcodec_alloc_context3(engine.audioEncoder));
    AVCodecContext* encoder = engine.audioEncoderContext.get();
    if (!encoder)
        return AVERROR(ENOMEM);
    // The target values come from engine fields that may not be filled in, and a rate of 0 would
    // make the time base below invalid.
    if (engine.channels <= 0 || engine.sampleRate <= 0)
        return AVERROR(EINVAL);
    encoder->bit_rate = engine.audioBitRate;
    encoder->sample_rate = engine.sampleRate;
    av_channel_layout_default(&encoder->ch_layout, engine.channels);
    const AVCodecContext* decoder = engine.audioDecoderContext.get();
    encoder->sample_fmt =
        chooseSampleFormat(engine.audioEncoder, decoder ? decoder->sample_fmt : AV_SAMPLE_FMT_NONE);
    encoder->time_base = AVRational{1, engine.sampleRate};
    // Some containers keep the codec's setup data in their header instead of in the packets. The
    // encoder has to know this before it is opened.
    if (engine.outputFormat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    result = avcodec_open2(encoder, engine.audioEncoder, nullptr);
    if (result < 0)
        return result;
    engine.audioFrameSamples = frameSamples(encoder);

    engine.audioOutputStream = avformat_new_stream(output, nullptr);
    if (!engine.audioOutputStream)
        return AVERROR(ENOMEM);
    engine.audioOutputStream->time_base = encoder->time_base;
    // Copied only now because opening the encoder fills in values the muxer needs, such as its
    // extradata and frame size.
    result = avcodec_parameters_from_context(engine.audioOutputStream->codecpar, encoder);
    if (result < 0)
        return result;

    // Two frames are only the starting size: av_audio_fifo_write enlarges the FIFO when a large
    // decoded frame brings more.
    engine.audioFifo.reset(av_audio_fifo_alloc(encoder->sample_fmt, encoder->ch_layout.nb_channels,
                                               engine.audioFrameSamples * 2));
    engine.encoderFrame.reset(av_frame_alloc());
    engine.encodedPacket.reset(av_packet_alloc());
    engine.resampledFrame.reset(av_frame_alloc());
    if (!engine.audioFifo || !engine.encoderFrame || !engine.encodedPacket ||
        !engine.resampledFrame)
        return AVERROR(ENOMEM);
    AVFrame* frame = engine.encoderFrame.get();
    frame->format = encoder->sample_fmt;
    frame->sample_rate = encoder->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
    frame->nb_samples = engine.audioFrameSamples;
    result = av_frame_get_buffer(frame, 0);
    if (result < 0)
        return result;
    engine.samplesWritten = 0;
    engine.audioClock = 0;
    // FFmpeg's WMA decoders drop the first frame of a stream; a frame of silence in
    // front keeps the first frame of real audio.
    engine.primingSamples = 0;
    if (engine.audioCodecId == AV_CODEC_ID_WMAV1 || engine.audioCodecId == AV_CODEC_ID_WMAV2) {
        // The silence fills exactly one frame, so it is encoded first with pts 0 and real audio
        // starts at pts audioFrameSamples. encodeFromFifo takes the same number off the audio
        // clock.
        engine.primingSamples = engine.audioFrameSamples;
        av_samples_set_silence(frame->data, 0, engine.primingSamples,
                               encoder->ch_layout.nb_channels, encoder->sample_fmt);
        if (av_audio_fifo_write(engine.audioFifo.get(), reinterpret_cast<void**>(frame->data),
                                engine.primingSamples) < engine.primingSamples)
            return AVERROR(ENOMEM);
    }

    const AVStream* audioStream = engine.audioStreamIndex >= 0
                                      ? engine.inputContext->streams[engine.audioStreamIndex]
                                      : nullptr;
    // Has to happen before createOutputFile, since the tags are written with the header.
    copyTags(engine.inputContext.get(), audioStream, &output->metadata);
    return 0;
}

// Needs the container and stream from prepareOutput. When the header cannot be written, the file
// just created is discarded again.
int createOutputFile(AVConvert& engine, const std::string& startName, std::string& finalName) {
    int result = engine.outputFile.create(startName, finalName, engine.nameSuffixCounter);
    if (result < 0)
        return result;
    AVFormatContext* output = engine.outputContext.get();
    // The context only borrows this I/O object; outputFile owns it, which is why finishOutput and
    // discardOutput clear the pointer afterwards.
    output->pb = engine.outputFile.io();
    // The format context frees its url with FFmpeg's own allocator, so the copy has to come from
    // av_strdup.
    output->url = av_strdup(finalName.c_str());
    result = avformat_write_header(output, nullptr);
    if (result < 0)
        discardOutput(engine);
    return result;
}

// The first error is the one returned, but the trailer and the close are still attempted after it,
// so that the file does not stay open. createOutputFile must have succeeded before.
int finishOutput(AVConvert& engine) {
    int result = 0;
    if (engine.audioFifo && engine.audioEncoderContext) {
        const int left = av_audio_fifo_size(engine.audioFifo.get());
        if (left > 0)
            result = encodeFromFifo(engine, left);
        if (result >= 0) {
            // A null frame tells the encoder that no more audio follows, which makes it give out
            // the packets it still holds back.
            result = avcodec_send_frame(engine.audioEncoderContext.get(), nullptr);
            if (result >= 0)
                result = writePackets(engine);
        }
    }
    const int trailer = av_write_trailer(engine.outputContext.get());
    if (result >= 0)
        result = trailer;
    const int closed = engine.outputFile.close();
    if (result >= 0)
        result = closed;
    if (engine.outputContext)
        engine.outputContext->pb = nullptr;
    return result;
}

void discardOutput(AVConvert& engine) {
    engine.outputFile.discard();
    if (engine.outputContext)
        engine.outputContext->pb = nullptr;
}

void releaseOutput(AVConvert& engine) {
    engine.outputFile.release();
    engine.audioFifo.reset();
    engine.audioEncoderContext.reset();
    // The stream belongs to the output context, so this pointer would dangle once the context is
    // freed.
    engine.audioOutputStream = nullptr;
    engine.outputContext.reset();
    engine.outputFormat = nullptr;
    engine.encoderFrame.reset();
    engine.encodedPacket.reset();
    engine.resampledFrame.reset();
}

// Call it once for each input, after prepareOutput: the limit is counted at the encoder's rate,
// the start at the input's. A start of 2.5 seconds at 48000 Hz is input sample 120000, and 10
// seconds at 44100 Hz allow 441000 output samples.
void startClip(AVConvert& engine, double start, double duration) {
    auto& clip = engine.clip;
    clip = {};
    const AVStream* stream = engine.inputContext->streams[engine.audioStreamIndex];
    const int inputRate = stream->codecpar->sample_rate > 0 ? stream->codecpar->sample_rate : 1;
    if (start > 0) {
        const std::int64_t origin =
            engine.inputContext->start_time == AV_NOPTS_VALUE ? 0 : engine.inputContext->start_time;
        // Resume at the last seek point at or before the start; samples before the
        // start are dropped by the cursor.
        av_seek_frame(engine.inputContext.get(), -1,
                      origin + static_cast<std::int64_t>(start * 1000000.0), AVSEEK_FLAG_BACKWARD);
        // The decoder may still hold data from before the seek, which must not be mixed with what
        // is read at the new position.
        avcodec_flush_buffers(engine.audioDecoderContext.get());
        clip.seeked = true;
        clip.startSample = std::llround(start * inputRate);
    }
    const int outputRate = engine.audioEncoderContext->sample_rate;
    clip.sampleLimit =
        std::isfinite(duration) ? std::llround(std::max(duration, 0.0) * outputRate) : INT64_MAX;
    // A duration of zero or less is finished before it begins, so readInput does not read a single
    // packet.
    clip.reached = clip.sampleLimit == 0;
}

int decodeAudioPacket(AVConvert& engine, const AVPacket* packet) {
    AVCodecContext* decoder = engine.audioDecoderContext.get();
    AVFrame* frame = engine.decodedFrame.get();
    ++engine.audioPacketCount;
    int result = avcodec_send_packet(decoder, packet);
    engine.lastResult = result;
    // EOF is let through because it only says that the decoder is already draining; frames may
    // still be waiting in it.
    if (result < 0 && result != AVERROR_EOF)
        return 0; // an undecodable packet is skipped
    int writeError = 0;
    // One packet can give several frames or none. Taking all of them also makes room in the
    // decoder for the next packet, so frames are fetched and dropped even after the clip end or a
    // write error.
    while ((result = avcodec_receive_frame(decoder, frame)) >= 0) {
        if (!engine.clip.reached && writeError == 0)
            writeError = queueFrame(engine, frame);
        av_frame_unref(frame);
    }
    // At the end of the input the resampler gives up the samples it still delays.
    if (!packet && !engine.clip.reached && writeError == 0)
        writeError = resampleIntoFifo(engine, nullptr, 0);
    return writeError;
}

void reportProgress(AVConvert& engine, double total) {
    if (total <= 0) {
        engine.progressPercent = 0;
        return;
    }
    // The clock that is further ahead counts. At 30 of 120 seconds this gives 25; fractions are
    // cut off, so 100 appears only when the total is reached.
    const double clock = std::max(engine.audioClock, engine.videoClock);
    engine.progressPercent = static_cast<int>(std::min(clock * 100.0 / total, 100.0));
}

// A negative result covers the end of the input as well as a read error, and readInput treats both
// as the end. After a success the caller has to unreference the packet.
int readNextPacket(AVConvert& engine) {
    return av_read_frame(engine.inputContext.get(), engine.inputPacket.get());
}

} // namespace steps
