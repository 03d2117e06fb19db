// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputKind.h"

#include <cstring>

// Sorts an FFmpeg muxer, by its exact short name, into the kinds whose tags need their own
// handling. A null format or a name not listed here comes out as Other.
OutputKind outputKindOf(const AVOutputFormat* format, int codecId) {
    if (!format)
        return OutputKind::Other;
    const char* name = format->name;
    if (std::strcmp(name, "mp3") == 0)
        return OutputKind::Mp3;
    if (std::strcmp(name, "ipod") == 0 || std::strcmp(name, "mp4") == 0 ||
        std::strcmp(name, "mov") == 0)
        return OutputKind::Mp4;
    // An Ogg container can hold several codecs, so the name alone does not settle the kind: Opus
    // and Vorbis are told apart by `codecId`, and another codec gives Other.
    if (std::strcmp(name, "ogg") == 0 || std::strcmp(name, "opus") == 0 ||
        std::strcmp(name, "oga") == 0) {
        if (codecId == AV_CODEC_ID_OPUS)
            return OutputKind::OggOpus;
        if (codecId == AV_CODEC_ID_VORBIS)
            return OutputKind::OggVorbis;
        return OutputKind::Other;
    }
    if (std::strcmp(name, "flac") == 0)
        return OutputKind::Flac;
    if (std::strcmp(name, "asf") == 0)
        return OutputKind::Asf;
    if (std::strcmp(name, "wav") == 0)
        return OutputKind::Wav;
    if (std::strcmp(name, "matroska") == 0)
        return OutputKind::Matroska;
    return OutputKind::Other;
}
