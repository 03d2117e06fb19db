// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output codecs the profiles offer and how each encoder is set up from the target
// format and the input it encodes: rate, channel layout, sample format, and bit rate or
// quality.

#include "TargetFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace steps {

// True for the codecs the output profiles write.
bool isOutputCodec(int codecId);
// The encoder for `codecId`: LAME for MP3, libopus and libvorbis where FFmpeg also has
// a weaker native one; nullptr when this FFmpeg has none.
const AVCodec* findOutputEncoder(int codecId);
// Fills `encoder` (allocated for `codec`, not yet opened) from `target`; the decoder of
// the input gives what "as the source" means (a rate or channel count of 0, a depth of 0).
// 0, or a negative AVERROR when the target cannot be met.
int configureEncoder(AVCodecContext* encoder, const AVCodec* codec, const TargetFormat& target,
                     const AVCodecContext* decoder);

} // namespace steps
