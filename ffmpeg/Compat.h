// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The places where the FFmpeg releases we build with (5.1 to 7.1) differ, so the rest of
// the code is written once. Every version check for FFmpeg belongs here.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avio.h>
#include <libavutil/frame.h>
}

namespace ffmpeg {

// The data an AVIOContext hands to its write callback: const since libavformat 61 (7.0).
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using WrittenBytes = const uint8_t*;
#else
using WrittenBytes = uint8_t*;
#endif

// The sample formats an encoder takes, ending in AV_SAMPLE_FMT_NONE; null when it takes any.
// libavcodec 61.13 (7.1) asks the codec instead of reading its deprecated lists.
inline const AVSampleFormat* sampleFormats(const AVCodec* codec) {
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(61, 13, 100)
    const void* formats = nullptr;
    if (avcodec_get_supported_config(nullptr, codec, AV_CODEC_CONFIG_SAMPLE_FORMAT, 0, &formats,
                                     nullptr) < 0)
        return nullptr;
    return static_cast<const AVSampleFormat*>(formats);
#else
    return codec->sample_fmts;
#endif
}

// The sample rates an encoder takes, ending in 0; null when it takes any.
inline const int* sampleRates(const AVCodec* codec) {
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(61, 13, 100)
    const void* rates = nullptr;
    if (avcodec_get_supported_config(nullptr, codec, AV_CODEC_CONFIG_SAMPLE_RATE, 0, &rates,
                                     nullptr) < 0)
        return nullptr;
    return static_cast<const int*>(rates);
#else
    return codec->supported_samplerates;
#endif
}

// A decoded frame's duration in its stream's time base: `duration` since libavutil 57.30
// (6.0), which deprecates and 7.0 removes `pkt_duration`.
inline int64_t frameDuration(const AVFrame* frame) {
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100)
    return frame->duration;
#else
    return frame->pkt_duration;
#endif
}

} // namespace ffmpeg
