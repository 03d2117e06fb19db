/*
 * Pairs FFmpeg object types with the calls that release them, so that leaving a scope, by an early
 * return as well, frees what was opened. The deleters hold no state, and unique_ptr does not call
 * them for a null pointer. AVFormatContext has two aliases because an input and an output are
 * released by different calls, so the alias must match how the context was made.
 */
#pragma once
// Owning pointers for FFmpeg objects: every free call of the engine and of the preview
// player lives here.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace ffmpeg {

// Closes the input file as well as freeing the context. The call wants the address of a pointer
// and nulls only this local copy.
struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecContextFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct FifoFreer {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
struct ScalerFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
// Frees the context alone: avformat_free_context does not close the output's AVIOContext, which
// has to be closed separately.
struct OutputContextFreer {
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};

using InputContextPtr = std::unique_ptr<AVFormatContext, InputCloser>;
using OutputContextPtr = std::unique_ptr<AVFormatContext, OutputContextFreer>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;
using FifoPtr = std::unique_ptr<AVAudioFifo, FifoFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;

// av_err2str is a compound-literal macro that C++ cannot use.
std::string errorText(int error);

} // namespace ffmpeg
