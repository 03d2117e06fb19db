// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decoder.h"

#include <cerrno>

namespace ffmpeg {

// Builds the decoder in a local owner and moves it into `context` only once it is open, so every
// early return frees the half-made one.
int openDecoder(const AVStream* stream, int threads, CodecContextPtr& context) {
    context.reset();
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return AVERROR_DECODER_NOT_FOUND;
    CodecContextPtr opened(avcodec_alloc_context3(decoder));
    if (!opened)
        return AVERROR(ENOMEM);
    int result = avcodec_parameters_to_context(opened.get(), stream->codecpar);
    if (result < 0)
        return result;
    opened->pkt_timebase = stream->time_base;
    // Has to be set before avcodec_open2, which sets up the threads.
    opened->thread_count = threads;
    if ((result = avcodec_open2(opened.get(), decoder, nullptr)) < 0)
        return result;
    context = std::move(opened);
    return 0;
}

} // namespace ffmpeg
