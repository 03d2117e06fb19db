// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputSteps.h"

#include "AVConvert.h"
#include "EncoderSetup.h"
#include "EngineErrors.h"
#include "Tags.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>

namespace steps {

namespace {

// Encoders that take any frame size get frames of this many samples.
constexpr int kVariableFrameSamples = 4096;

// Must run after avcodec_open2, because the encoder fills in frame_size while opening. The result
// becomes audioFrameSamples, which sizes the FIFO and the encoder frame and sets the step of
// encodeWholeFrames: a frame_size of 1024 gives 1024, a frame_size of 0 gives 4096.
int frameSamples(const AVCodecContext* encoder) {
    if (encoder->frame_size <= 0 ||
        (encoder->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        return kVariableFrameSamples;
    return encoder->frame_size;
}

// Takes packets until the encoder wants more input (EAGAIN) or has ended (EOF), so both count as
// success. Running it after each send leaves the encoder room for the next frame.
int writePackets(TaskPipeline& pipeline) {
    AVCodecContext* encoder = pipeline.audioEncoderContext.get();
    AVPacket* packet = pipeline.encodedPacket.get();
    for (;;) {
        int result = avcodec_receive_packet(encoder, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return 0;
        if (result < 0)
            return result;
        packet->stream_index = pipeline.audioOutputStream->index;
        // The muxer may replace the stream's time base while writing the header, so it is read
        // here for each packet. From 1/44100 to 1/1000, for example, a timestamp of 44100 becomes
        // 1000.
        av_packet_rescale_ts(packet, encoder->time_base, pipeline.audioOutputStream->time_base);
        // The muxer takes over the packet's data and leaves the packet blank, even on failure, so
        // it can be reused without an unref.
        result = av_interleaved_write_frame(pipeline.outputContext.get(), packet);
        // Holds the result of the last muxer write, success included; an encoder error returned
        // above leaves it unchanged.
        pipeline.lastResult = result;
        if (result < 0)
            return result;
    }
}

// Sends `samples` FIFO samples (at most one frame) to the encoder; a short last frame is
// padded with silence when the encoder needs whole frames.
int encodeFromFifo(TaskPipeline& pipeline, int samples) {
    AVCodecContext* encoder = pipeline.audioEncoderContext.get();
    AVFrame* frame = pipeline.encoderFrame.get();
    // The encoder frame's buffer holds audioFrameSamples per channel, so a larger request must not
    // reach the FIFO read.
    samples = std::min(samples, pipeline.audioFrameSamples);
    const bool shortFrameAllowed =
        encoder->frame_size <= 0 ||
        (encoder->codec->capabilities &
         (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE));
    // With 300 samples left and frames of 1024, an encoder that takes a short last frame gets 300;
    // any other gets 1024, of which the last 724 are silence.
    const int frameSize = shortFrameAllowed ? samples : pipeline.audioFrameSamples;
    // The encoder may still hold a reference to the buffer sent last time; this swaps in a new one
    // then, so the FIFO read cannot overwrite sound still being encoded.
    int result = av_frame_make_writable(frame);
    if (result < 0)
        return result;
    if (av_audio_fifo_read(pipeline.audioFifo.get(), reinterpret_cast<void**>(frame->data),
                           samples) < samples)
        return AVERROR(EIO);
    if (frameSize > samples)
        av_samples_set_silence(frame->data, samples, frameSize - samples,
                               encoder->ch_layout.nb_channels, encoder->sample_fmt);
    frame->nb_samples = frameSize;
    frame->pts = pipeline.samplesWritten;
    // Counts only samples from the FIFO, not the padding. The timestamp above is taken before this
    // step, so the first frame starts at 0.
    pipeline.samplesWritten += samples;
    // Seconds of real sound sent so far: priming silence is taken off, and the result never drops
    // below 0. With 2048 priming samples at 44100 Hz, 4096 samples written give about 0.046 s.
    pipeline.audioClock = static_cast<double>(std::max<std::int64_t>(
                              pipeline.samplesWritten - pipeline.primingSamples, 0)) /
                          encoder->sample_rate;
    result = avcodec_send_frame(encoder, frame);
    if (result < 0)
        return result;
    return writePackets(pipeline);
}

} // namespace

// The order follows what each step reads: the container's flags must reach the encoder before it
// opens, and the frame size, resampler output and stream parameters come from the opened encoder.
int prepareOutput(TaskPipeline& pipeline, const std::string& startName) {
    const TargetFormat& target = pipeline.target;
    pipeline.outputFormat = av_guess_format(nullptr, startName.c_str(), nullptr);
    if (!pipeline.outputFormat)
        return AVERROR_MUXER_NOT_FOUND;
    if (!isOutputCodec(target.codecId))
        return kErrorUnsupportedTarget;
    pipeline.audioEncoder = findOutputEncoder(target.codecId);
    if (!pipeline.audioEncoder)
        return AVERROR_ENCODER_NOT_FOUND;

    AVFormatContext* output = nullptr;
    int result = avformat_alloc_output_context2(&output, pipeline.outputFormat, nullptr, nullptr);
    if (result < 0)
        return result;
    // The pipeline owns the context from here on, so the early returns below need no cleanup;
    // `output` stays as a borrowed pointer.
    pipeline.outputContext.reset(output);

    pipeline.audioEncoderContext.reset(avcodec_alloc_context3(pipeline.audioEncoder));
    AVCodecContext* encoder = pipeline.audioEncoderContext.get();
    if (!encoder)
        return AVERROR(ENOMEM);
    result = configureEncoder(encoder, pipeline.audioEncoder, target,
                              pipeline.audioDecoderContext.get());
    if (result < 0)
        return result;
    // MP4 states the sound's length (its edit list) in the movie's time scale, by default
    // milliseconds, which cuts up to 44 samples off the end; in samples it is exact.
    if (output->priv_data)
        av_opt_set_int(output->priv_data, "movie_timescale", encoder->sample_rate, 0);
    // Such containers keep the codec's setup data in their header instead of in the packets. The
    // flag has no effect once the encoder is open.
    if (pipeline.outputFormat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    result = avcodec_open2(encoder, pipeline.audioEncoder, nullptr);
    if (result < 0)
        return result;
    pipeline.audioFrameSamples = frameSamples(encoder);
    pipeline.resampler.setOutput(encoder->ch_layout, encoder->sample_fmt, encoder->sample_rate);

    pipeline.audioOutputStream = avformat_new_stream(output, nullptr);
    if (!pipeline.audioOutputStream)
        return AVERROR(ENOMEM);
    pipeline.audioOutputStream->time_base = encoder->time_base;
    result = avcodec_parameters_from_context(pipeline.audioOutputStream->codecpar, encoder);
    if (result < 0)
        return result;

    // Room for two frames is only the starting size; av_audio_fifo_write grows the FIFO when more
    // arrives.
    pipeline.audioFifo.reset(av_audio_fifo_alloc(
        encoder->sample_fmt, encoder->ch_layout.nb_channels, pipeline.audioFrameSamples * 2));
    pipeline.encoderFrame.reset(av_frame_alloc());
    pipeline.encodedPacket.reset(av_packet_alloc());
    pipeline.resampledFrame.reset(av_frame_alloc());
    if (!pipeline.audioFifo || !pipeline.encoderFrame || !pipeline.encodedPacket ||
        !pipeline.resampledFrame)
        return AVERROR(ENOMEM);
    AVFrame* frame = pipeline.encoderFrame.get();
    frame->format = encoder->sample_fmt;
    frame->sample_rate = encoder->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
    // av_frame_get_buffer works out its allocation from the format, layout and sample count, so
    // all three are set first.
    frame->nb_samples = pipeline.audioFrameSamples;
    result = av_frame_get_buffer(frame, 0);
    if (result < 0)
        return result;
    pipeline.samplesWritten = 0;
    pipeline.audioClock = 0;
    // FFmpeg's WMA decoders drop the first frame of a stream; a frame of silence in
    // front keeps the first frame of real audio.
    pipeline.primingSamples = 0;
    if (target.codecId == AV_CODEC_ID_WMAV1 || target.codecId == AV_CODEC_ID_WMAV2) {
        pipeline.primingSamples = pipeline.audioFrameSamples;
        // The encoder frame only lends its buffer here: the FIFO copies the silence, which must go
        // in before any sound.
        av_samples_set_silence(frame->data, 0, pipeline.primingSamples,
                               encoder->ch_layout.nb_channels, encoder->sample_fmt);
        if (av_audio_fifo_write(pipeline.audioFifo.get(), reinterpret_cast<void**>(frame->data),
                                pipeline.primingSamples) < pipeline.primingSamples)
            return AVERROR(ENOMEM);
    }

    const int audioIndex = pipeline.input.audioStreamIndex;
    const AVStream* audioStream =
        audioIndex >= 0 ? pipeline.inputContext->streams[audioIndex] : nullptr;
    copyTags(pipeline.inputContext.get(), audioStream, &output->metadata);
    return 0;
}

namespace {

// Needs an output file that is already open. The context only borrows its I/O, so finishOutput and
// discardOutput clear the pointer again.
int writeHeader(TaskPipeline& pipeline) {
    AVFormatContext* output = pipeline.outputContext.get();
    output->pb = pipeline.outputFile.io();
    // The format context frees its url itself, so it needs a copy of its own from FFmpeg's
    // allocator.
    output->url = av_strdup(pipeline.outputFile.name().c_str());
    const int result = avformat_write_header(output, nullptr);
    if (result < 0)
        discardOutput(pipeline);
    return result;
}

} // namespace

int createOutputFile(TaskPipeline& pipeline, const std::string& startName, std::string& finalName) {
    const int result = pipeline.outputFile.create(startName, finalName, pipeline.nameSuffixCounter);
    return result < 0 ? result : writeHeader(pipeline);
}

int createProvisionalOutputFile(TaskPipeline& pipeline, const std::string& startName) {
    const int result = pipeline.outputFile.createProvisional(startName);
    return result < 0 ? result : writeHeader(pipeline);
}

// A remainder shorter than a frame stays for the next call, as padding it here would put silence
// inside the sound. With 2500 samples and frames of 1024, two frames go out and 452 samples wait.
int encodeWholeFrames(TaskPipeline& pipeline) {
    while (av_audio_fifo_size(pipeline.audioFifo.get()) >= pipeline.audioFrameSamples) {
        const int result = encodeFromFifo(pipeline, pipeline.audioFrameSamples);
        if (result < 0)
            return result;
    }
    return 0;
}

// Returns the first error met. After a failed encoding step the remaining ones are skipped, but
// the trailer and the close are still attempted.
int finishOutput(TaskPipeline& pipeline) {
    int result = 0;
    if (pipeline.audioFifo && pipeline.audioEncoderContext) {
        // The limiter's delayed samples are the last of the sound.
        std::uint8_t** delayed = nullptr;
        const int count = pipeline.loudness.flush(delayed);
        if (count > 0 && av_audio_fifo_write(pipeline.audioFifo.get(),
                                             reinterpret_cast<void**>(delayed),
                                             count) < count)
            result = AVERROR(ENOMEM);
        if (result >= 0)
            result = encodeWholeFrames(pipeline);
        // Less than one frame remains after encodeWholeFrames succeeds, so a single call empties
        // the FIFO.
        const int left = av_audio_fifo_size(pipeline.audioFifo.get());
        if (result >= 0 && left > 0)
            result = encodeFromFifo(pipeline, left);
        if (result >= 0) {
            // A null frame tells the encoder that no more input follows; writePackets then
            // collects the packets it held back, up to EOF.
            result = avcodec_send_frame(pipeline.audioEncoderContext.get(), nullptr);
            if (result >= 0)
                result = writePackets(pipeline);
        }
    }
    // The trailer goes through the output file's I/O, so it has to come before the close.
    const int trailer = av_write_trailer(pipeline.outputContext.get());
    if (result >= 0)
        result = trailer;
    const int closed = pipeline.outputFile.close();
    if (result >= 0)
        result = closed;
    if (pipeline.outputContext)
        pipeline.outputContext->pb = nullptr;
    return result;
}

// Also called by writeHeader when the header fails, so the context may exist without a finished
// header. Clearing pb keeps it from pointing at the I/O of a discarded file.
void discardOutput(TaskPipeline& pipeline) {
    pipeline.outputFile.discard();
    if (pipeline.outputContext)
        pipeline.outputContext->pb = nullptr;
}

} // namespace steps
