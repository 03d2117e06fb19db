// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening the decoder of a stream.

#include "FFmpegPtr.h"

namespace ffmpeg {

// Opens the decoder FFmpeg has for `stream`'s codec with the stream's parameters and time
// base, on `threads` threads (0: as many as the decoder can use; a batch that keeps every
// core busy with tasks wants 1). Returns 0, AVERROR_DECODER_NOT_FOUND when FFmpeg has no
// decoder for the codec, or another negative error; `context` is empty on failure.
int openDecoder(const AVStream* stream, int threads, CodecContextPtr& context);

} // namespace ffmpeg
