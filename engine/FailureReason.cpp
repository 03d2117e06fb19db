// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailureReason.h"

#include "EngineErrors.h"
#include "FFmpegPtr.h"

#include <cstring>

// Marks the engine's own texts for Qt's translation tools without linking Qt.
#define QT_TRANSLATE_NOOP(context, text) text

// Turns the engine's codes into short texts: taskNoteText tests a bit in a mask of notes,
// failureReason looks up a single error code. The macro yields its second argument unchanged, so
// the engine's texts come back in English, ready to serve as keys for a translation.
std::string taskNoteText(int notes) {
    if (notes & kNotePictureLeftOut)
        return QT_TRANSLATE_NOOP("FailureReason",
                                 "a picture too large for this format was left out");
    return {};
}

std::string failureReason(int error) {
    // The listed codes are matched first, so their texts win over the range test below, whatever
    // their values.
    switch (error) {
    case 0:
        return QT_TRANSLATE_NOOP("FailureReason", "stopped before it started");
    case kErrorNoAudioStream:
        return QT_TRANSLATE_NOOP("FailureReason", "no audio stream");
    case kErrorNotRegularFile:
        return QT_TRANSLATE_NOOP("FailureReason", "not a regular file");
    case kErrorVideoDecoder:
        return QT_TRANSLATE_NOOP("FailureReason", "its video stream cannot be decoded");
    case kErrorNothingInRange:
        return QT_TRANSLATE_NOOP("FailureReason", "no audio in the clip range");
    case kErrorNoAudioDecoded:
        return QT_TRANSLATE_NOOP("FailureReason", "no audio could be decoded");
    case kErrorUnsupportedTarget:
        return QT_TRANSLATE_NOOP("FailureReason", "the output codec is not one Sorvanta writes");
    case kErrorUnknownLength:
        return QT_TRANSLATE_NOOP("FailureReason", "its length is unknown");
    case kErrorCopyMismatch:
        return QT_TRANSLATE_NOOP(
            "FailureReason",
            "its sound differs from the first input's in codec, codec settings, sample format, "
            "rate or channels: the original sound of both cannot be merged without re-encoding");
    case kErrorCopyMerge:
        return QT_TRANSLATE_NOOP("FailureReason",
                                 "not merged: another input's sound differs from the first's");
    case kErrorTagWrite:
        return QT_TRANSLATE_NOOP("FailureReason", "its tags could not be written");
    case AVERROR_INVALIDDATA:
        return QT_TRANSLATE_NOOP("FailureReason", "not a media file FFmpeg can read");
    default:
        break;
    }
    // System errors read as the system says them ("No space left on device").
    if (error < 0 && error > -4096)
        return std::strerror(AVUNERROR(error));
    // What is left is mainly FFmpeg's tag codes, four characters packed into a negative number far
    // below -4096. An errno code has already returned: AVERROR(ENOSPC) is -28 on Linux, and
    // AVUNERROR gives strerror the 28.
    return ffmpeg::errorText(error);
}
