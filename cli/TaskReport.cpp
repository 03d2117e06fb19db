// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskReport.h"

#include "EngineErrors.h"
#include "FFmpegPtr.h"

#include <cstdio>
#include <cstring>

std::string escapedName(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            shown += "\\\\";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\t':
            shown += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\x%02x", byte);
                shown += escape;
            } else {
                shown += c;
            }
        }
    }
    return shown;
}

std::string failureReason(int error) {
    switch (error) {
    case 0:
        return "stopped before it started";
    case kErrorNoAudioStream:
        return "no audio stream";
    case kErrorNotRegularFile:
        return "not a regular file";
    case kErrorVideoDecoder:
        return "its video stream cannot be decoded";
    case kErrorNothingInRange:
        return "no audio in the clip range";
    case kErrorUnsupportedTarget:
        return "the output codec is not MP3 or WMA";
    case AVERROR_INVALIDDATA:
        return "not a media file FFmpeg can read";
    default:
        break;
    }
    // System errors read as the system says them ("No space left on device").
    if (error < 0 && error > -4096)
        return std::strerror(AVUNERROR(error));
    return ffmpeg::errorText(error);
}
