// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owning pointers for FFmpeg objects: one deleter template and an alias per type, so
// neither the engine nor the preview player writes a free call of its own. Objects that
// FFmpeg's calls fill in place have holders of their own (Dictionary.h, ChannelLayout.h).

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>
#include <type_traits>

namespace ffmpeg {

// Calls F on the object: with its address for the free functions that also clear the
// pointer (av_frame_free(&frame)), with the object for the others (sws_freeContext).
template <typename FunctionType, FunctionType F> struct AVDeleter {
    template <typename T> void operator()(T* object) const {
        if (!object)
            return;
        if constexpr (std::is_invocable_v<FunctionType, T**>)
            F(&object);
        else
            F(object);
    }
};

// A custom I/O context owns its buffer, which FFmpeg may have replaced meanwhile.
inline void freeIoContext(AVIOContext** context) {
    av_freep(&(*context)->buffer);
    avio_context_free(context);
}

// A muxer's output into a growing buffer in memory, closed with the bytes it holds.
inline void closeMemoryOutput(AVIOContext** context) {
    uint8_t* bytes = nullptr;
    avio_close_dyn_buf(*context, &bytes);
    av_free(bytes);
    *context = nullptr;
}

// Closes a demuxer, and frees the stop token openLocalFile gave its interrupt callback.
void closeInput(AVFormatContext** context);

using InputContextPtr =
    std::unique_ptr<AVFormatContext, AVDeleter<decltype(&closeInput), &closeInput>>;
using OutputContextPtr =
    std::unique_ptr<AVFormatContext,
                    AVDeleter<decltype(&avformat_free_context), &avformat_free_context>>;
using CodecContextPtr =
    std::unique_ptr<AVCodecContext,
                    AVDeleter<decltype(&avcodec_free_context), &avcodec_free_context>>;
using FramePtr = std::unique_ptr<AVFrame, AVDeleter<decltype(&av_frame_free), &av_frame_free>>;
using PacketPtr = std::unique_ptr<AVPacket, AVDeleter<decltype(&av_packet_free), &av_packet_free>>;
using ResamplerPtr = std::unique_ptr<SwrContext, AVDeleter<decltype(&swr_free), &swr_free>>;
using FifoPtr =
    std::unique_ptr<AVAudioFifo, AVDeleter<decltype(&av_audio_fifo_free), &av_audio_fifo_free>>;
using ScalerPtr =
    std::unique_ptr<SwsContext, AVDeleter<decltype(&sws_freeContext), &sws_freeContext>>;
using IoContextPtr =
    std::unique_ptr<AVIOContext, AVDeleter<decltype(&freeIoContext), &freeIoContext>>;
using MemoryOutputPtr =
    std::unique_ptr<AVIOContext, AVDeleter<decltype(&closeMemoryOutput), &closeMemoryOutput>>;

// av_err2str is a compound-literal macro that C++ cannot use.
inline std::string errorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

} // namespace ffmpeg
