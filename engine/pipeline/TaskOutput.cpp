// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskOutput.h"

#include "EncoderSetup.h"
#include "EngineErrors.h"
#include "ReplayGainTags.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>

namespace {

// Encoders that take any frame size get frames of this many samples.
constexpr int kVariableFrameSamples = 4096;

int frameSamplesOf(const AVCodecContext* encoder) {
    // A frame size of 0 or less, as PCM encoders report, sets no limit, and the capability check
    // covers an encoder that names a size but accepts others. For the rest the size is binding, so
    // a codec reporting 1024 gets exactly 1024.
    if (encoder->frame_size <= 0 ||
        (encoder->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        return kVariableFrameSamples;
    return encoder->frame_size;
}

} // namespace

int TaskOutput::writePackets() {
    AVCodecContext* codec = encoderContext.get();
    for (;;) {
        // Packets are taken until the encoder has none ready. EAGAIN means it wants another frame
        // first, and end of file means the drain begun in finish is complete; both are a normal
        // end here.
        int result = avcodec_receive_packet(codec, packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return 0;
        if (result < 0)
            return result;
        packet->stream_index = stream->index;
        // The encoder stamps packets in its own time base, while the muxer may have chosen another
        // for the stream when the header was written. A stamp of 1024 in 1/48000 becomes 21 in
        // 1/1000.
        av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
        // This call takes over the packet's data and leaves the packet blank, so the same one can
        // be filled again in the next round without an unref.
        result = av_interleaved_write_frame(context.get(), packet.get());
        if (result < 0)
            return result;
    }
}

// Sends `samples` FIFO samples (at most one frame) to the encoder; a short last frame is
// padded with silence when the encoder needs whole frames.
int TaskOutput::encodeFromFifo(int samples) {
    AVCodecContext* codec = encoderContext.get();
    samples = std::min(samples, frameSamples);
    // Example: with 300 samples left, a frame size of 1152 and neither capability, 300 samples are
    // read and 852 of silence follow them. With either capability, or no fixed size, a frame of
    // just 300 is sent.
    const bool shortFrameAllowed =
        codec->frame_size <= 0 || (codec->codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME |
                                                                 AV_CODEC_CAP_VARIABLE_FRAME_SIZE));
    const int frameSize = shortFrameAllowed ? samples : frameSamples;
    // The encoder may still hold a reference to the frame sent before; writing into shared buffers
    // would change sound it has yet to encode.
    int result = av_frame_make_writable(frame.get());
    if (result < 0)
        return result;
    if (av_audio_fifo_read(fifo.get(), reinterpret_cast<void**>(frame->data), samples) < samples)
        return AVERROR(EIO);
    if (frameSize > samples)
        av_samples_set_silence(frame->data, samples, frameSize - samples,
                               codec->ch_layout.nb_channels, codec->sample_fmt);
    frame->nb_samples = frameSize;
    frame->pts = samplesWritten;
    // Only samples from the FIFO count, not the padding, so the clock stays at the length of the
    // sound. Silence put in front is taken off: with 2048 priming samples at 44100 Hz the clock
    // reads 0 after the first 2048 and about 0.046 s after 4096.
    samplesWritten += samples;
    audioClock = static_cast<double>(std::max<std::int64_t>(samplesWritten - primingSamples, 0)) /
                 codec->sample_rate;
    result = avcodec_send_frame(codec, frame.get());
    if (result < 0)
        return result;
    return writePackets();
}

int TaskOutput::prepare(const TargetFormat& target, const std::string& startName,
                        const AVCodecContext* decoder) {
    format = av_guess_format(nullptr, startName.c_str(), nullptr);
    if (!format)
        return AVERROR_MUXER_NOT_FOUND;
    kind = outputKindOf(format, target.codecId);
    if (!steps::isOutputCodec(target.codecId))
        return kErrorUnsupportedTarget;
    encoder = steps::findOutputEncoder(target.codecId);
    if (!encoder)
        return AVERROR_ENCODER_NOT_FOUND;

    AVFormatContext* output = nullptr;
    int result = avformat_alloc_output_context2(&output, format, nullptr, nullptr);
    if (result < 0)
        return result;
    // From here the member owns the context, so the early returns below leak nothing; `output` is
    // only a shorthand for it.
    context.reset(output);

    encoderContext.reset(avcodec_alloc_context3(encoder));
    AVCodecContext* codec = encoderContext.get();
    if (!codec)
        return AVERROR(ENOMEM);
    result = steps::configureEncoder(codec, encoder, target, decoder);
    if (result < 0)
        return result;
    // MP4 states the sound's length (its edit list) in the movie's time scale, by default
    // milliseconds, which cuts up to 44 samples off the end; in samples it is exact.
    if (output->priv_data)
        av_opt_set_int(output->priv_data, "movie_timescale", codec->sample_rate, 0);
    // Must be set before avcodec_open2: the encoder then puts its headers in extradata, which the
    // parameters copied to the stream below carry to the muxer.
    if (format->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    result = avcodec_open2(codec, encoder, nullptr);
    if (result < 0)
        return result;
    // The encoder settles its frame size while opening, so this cannot be read earlier.
    frameSamples = frameSamplesOf(codec);

    stream = avformat_new_stream(output, nullptr);
    if (!stream)
        return AVERROR(ENOMEM);
    stream->time_base = codec->time_base;
    result = avcodec_parameters_from_context(stream->codecpar, codec);
    if (result < 0)
        return result;

    // Two frames are only the starting size, since av_audio_fifo_write enlarges the FIFO when more
    // is written.
    fifo.reset(
        av_audio_fifo_alloc(codec->sample_fmt, codec->ch_layout.nb_channels, frameSamples * 2));
    frame.reset(av_frame_alloc());
    packet.reset(av_packet_alloc());
    if (!fifo || !frame || !packet)
        return AVERROR(ENOMEM);
    // Format, layout and sample count must be in place before av_frame_get_buffer, which sizes the
    // buffers from them.
    frame->format = codec->sample_fmt;
    frame->sample_rate = codec->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
    frame->nb_samples = frameSamples;
    result = av_frame_get_buffer(frame.get(), 0);
    if (result < 0)
        return result;
    samplesWritten = 0;
    audioClock = 0;
    // FFmpeg's WMA decoders drop the first frame of a stream; a frame of silence in
    // front keeps the first frame of real audio.
    primingSamples = 0;
    if (target.codecId == AV_CODEC_ID_WMAV1 || target.codecId == AV_CODEC_ID_WMAV2) {
        primingSamples = frameSamples;
        av_samples_set_silence(frame->data, 0, primingSamples, codec->ch_layout.nb_channels,
                               codec->sample_fmt);
        // Queued before any sound, so the silence becomes the first frame encoded.
        if (av_audio_fifo_write(fifo.get(), reinterpret_cast<void**>(frame->data), primingSamples) <
            primingSamples)
            return AVERROR(ENOMEM);
    }
    return 0;
}

// Matroska keeps pictures as attachments, written with the header: named as its cover-art
// convention names them, the front one cover.ext.
int TaskOutput::attachPictures() {
    int count = 0;
    for (const CoverPicture& picture : fileTags.pictures) {
        AVStream* attachment = avformat_new_stream(context.get(), nullptr);
        if (!attachment)
            return AVERROR(ENOMEM);
        AVCodecParameters* parameters = attachment->codecpar;
        parameters->codec_type = AVMEDIA_TYPE_ATTACHMENT;
        const std::size_t size = picture.data.size();
        // The stream's parameters free this with FFmpeg's allocator, so it has to come from there
        // too; the zeroed padding is what FFmpeg expects behind extradata.
        parameters->extradata =
            static_cast<std::uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!parameters->extradata)
            return AVERROR(ENOMEM);
        std::copy(picture.data.begin(), picture.data.end(), parameters->extradata);
        parameters->extradata_size = static_cast<int>(size);
        const std::string& mime = picture.mimeType;
        const std::size_t slash = mime.find('/');
        // image/png gives png, image/jpeg gives jpg, and a type without a slash gives bin.
        std::string extension = slash == std::string::npos ? "bin" : mime.substr(slash + 1);
        if (extension == "jpeg")
            extension = "jpg";
        const std::string stem = picture.type == 3   ? "cover"
                                 : picture.type == 4 ? "back"
                                                     : "picture";
        // The number is the picture's place in the list, which keeps names distinct: a front, a
        // back and another JPEG become cover.jpg, back-1.jpg and picture-2.jpg.
        const std::string name =
            stem + (count == 0 ? "" : "-" + std::to_string(count)) + "." + extension;
        av_dict_set(&attachment->metadata, "filename", name.c_str(), 0);
        av_dict_set(&attachment->metadata, "mimetype", mime.c_str(), 0);
        if (!picture.description.empty())
            av_dict_set(&attachment->metadata, "title", picture.description.c_str(), 0);
        ++count;
    }
    return 0;
}

int TaskOutput::writeHeader() {
    AVFormatContext* output = context.get();
    if (tagsWrittenAfterMuxer(kind)) {
        // TagLib writes them once the file is finished, each where players look for it.
        const AVDictionaryEntry* entry = nullptr;
        // An empty key with the ignore-suffix flag matches every entry, so this walks the whole
        // dictionary.
        while ((entry = av_dict_get(output->metadata, "", entry, AV_DICT_IGNORE_SUFFIX)))
            fileTags.tags.emplace_back(entry->key, entry->value);
        // Emptied before the header is written, so that the muxer does not write the same tags as
        // well.
        av_dict_free(&output->metadata);
    } else if (kind == OutputKind::Matroska) {
        const int result = attachPictures();
        if (result < 0) {
            discard();
            return result;
        }
    }
    // The context only borrows the file's I/O; finish, discard and close each clear the pointer
    // again.
    output->pb = file.io();
    output->url = av_strdup(file.name().c_str());
    const int result = avformat_write_header(output, nullptr);
    if (result < 0)
        discard();
    return result;
}

int TaskOutput::createProvisionalFile(const std::string& startName) {
    const int result = file.createProvisional(startName);
    return result < 0 ? result : writeHeader();
}

// Fewer than `frameSamples` samples may stay behind in the FIFO, to be joined by later sound or
// sent by finish.
int TaskOutput::encodeWholeFrames() {
    while (av_audio_fifo_size(fifo.get()) >= frameSamples) {
        const int result = encodeFromFifo(frameSamples);
        if (result < 0)
            return result;
    }
    return 0;
}

// A negative `error` skips the encoding and the tags, but the trailer and the close still run. The
// earliest failure is the one returned, as later results are taken only while `result` is not
// negative.
int TaskOutput::finish(int error) {
    int result = error;
    if (result >= 0 && fifo && encoderContext) {
        result = encodeWholeFrames();
        // Less than one frame is left after encodeWholeFrames, so a single call empties the FIFO.
        const int left = av_audio_fifo_size(fifo.get());
        if (result >= 0 && left > 0)
            result = encodeFromFifo(left);
        if (result >= 0) {
            // A null frame tells the encoder that no more sound comes; writePackets then collects
            // the packets it held back.
            result = avcodec_send_frame(encoderContext.get(), nullptr);
            if (result >= 0)
                result = writePackets();
        }
    }
    const int trailer = av_write_trailer(context.get());
    if (result >= 0)
        result = trailer;
    // Closed before the tags are written, because writeFileTags works on the finished file by its
    // name.
    const int closed = file.close();
    if (result >= 0)
        result = closed;
    // Still the task's own file: a tag or picture that cannot be written fails the task.
    picturesLeftOut = 0;
    if (result >= 0) {
        const FileTagResult tags = writeFileTags(file.name(), kind, fileTags);
        result = tags.error;
        picturesLeftOut = tags.picturesLeftOut;
    }
    if (context)
        context->pb = nullptr;
    return result;
}

void TaskOutput::addReplayGain(const ReplayGainValues& values) {
    // For kinds tagged after the muxer this has to come before writeHeader, which moves the
    // metadata into `fileTags`; entries added later would not be moved.
    addReplayGainTags(values, &context->metadata, kind);
    if (kind == OutputKind::Mp4)
        fileTags.mp4ReplayGain = values;
}

// Chapters go to the muxer where it writes them, or wait in `fileTags` for finish. For WAV, ASF
// and kinds with neither way they are dropped, and 0 is still returned.
int TaskOutput::setChapters(const ChapterList& chapters) {
    if (muxerWritesChapters(kind))
        return setMuxerChapters(context.get(), kind, chapters);
    if (kind != OutputKind::Wav && kind != OutputKind::Asf && tagsWrittenAfterMuxer(kind))
        fileTags.chapters = chapters;
    return 0;
}

void TaskOutput::discard() {
    file.discard();
    if (context)
        context->pb = nullptr;
}

void TaskOutput::close() {
    // The I/O is detached before the file that owns it is released, so the context is never freed
    // with a stale pointer. The stream belongs to the context and is only forgotten.
    if (context)
        context->pb = nullptr;
    file.release();
    fifo.reset();
    encoderContext.reset();
    stream = nullptr;
    context.reset();
    format = nullptr;
    kind = OutputKind::Other;
    fileTags = {};
    picturesLeftOut = 0;
    frame.reset();
    packet.reset();
}
