// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of output file whose tags are written in their own way.

extern "C" {
#include <libavformat/avformat.h>
}

enum class OutputKind { Mp3, Mp4, OggVorbis, OggOpus, Flac, Asf, Wav, Matroska, Other };

OutputKind outputKindOf(const AVOutputFormat* format, int codecId);

// FLAC, Vorbis and Opus keep their tags as Vorbis comments.
inline bool usesVorbisComments(OutputKind kind) {
    return kind == OutputKind::Flac || kind == OutputKind::OggVorbis || kind == OutputKind::OggOpus;
}
