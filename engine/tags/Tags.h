// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputKind.h"

extern "C" {
#include <libavformat/avformat.h>
}

// Copies every tag of an input that describes the recording (title, artist, album, album
// artist, track and disc with their totals, date, genre, composer, comment and the rest)
// into `target`, under FFmpeg's own names, which each muxer maps to its container's.
// Ogg and FLAC keep tags on the audio stream, so the stream is asked for every tag the
// container lacks. Tags that describe the old file (its encoder, brands, length, gain)
// are left behind. Track and disc totals are written as Vorbis comments want them
// (TRACKTOTAL) or as "4/12" for every other kind.
void copyTags(const AVFormatContext* input, const AVStream* audioStream, AVDictionary** target,
              OutputKind kind = OutputKind::Other);
