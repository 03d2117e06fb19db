// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailureReason.h"

#include "EngineErrors.h"
#include "FFmpegPtr.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>

// Marks the engine's own texts for Qt's translation tools without linking Qt.
#define QT_TRANSLATE_NOOP(context, text) text

// Turns error codes and note flags into short English texts, marked for translation where the
// wording is the engine's own. Notes are bit flags, collected one text per set bit and joined by
// taskNoteText. For errors, failureReasonText keeps a codec name apart from its text so the text
// can be translated, while failureReason returns one finished sentence.
std::vector<std::string> taskNoteTexts(int notes) {
    std::vector<std::string> texts;
    if (notes & kNotePictureLeftOut)
        texts.emplace_back(
            QT_TRANSLATE_NOOP("FailureReason", "a picture too large for this format was left out"));
    if (notes & kNoteCueSheetNotWritten)
        texts.emplace_back(
            QT_TRANSLATE_NOOP("FailureReason", "the cue sheet could not be written"));
    return texts;
}

// The separator goes in front of every note but the first, so a single note carries none and no
// flags give an empty string.
std::string taskNoteText(int notes) {
    std::string text;
    for (const std::string& note : taskNoteTexts(notes))
        text += (text.empty() ? "" : "; ") + note;
    return text;
}

// This and failureReason call each other, but on opposite outcomes of the same codecOfCopyError
// test: here for errors without a codec, there for errors with one. Both tests must stay alike, or
// the calls would never end.
ReasonText failureReasonText(int error) {
    if (const int codec = codecOfCopyError(error); codec >= 0)
        return {QT_TRANSLATE_NOOP("FailureReason",
                                  "its codec, %1, has no place in a Matroska file, where a copy "
                                  "of it goes: convert it instead"),
                avcodec_get_name(static_cast<AVCodecID>(codec))};
    return {failureReason(error), {}};
}

std::string failureReason(int error) {
    if (const int codec = codecOfCopyError(error); codec >= 0) {
        const ReasonText reason = failureReasonText(error);
        std::string text = reason.text;
        // Each search starts again from the beginning, so the loop ends only because a codec name
        // does not itself contain "%1".
        for (std::size_t at; (at = text.find("%1")) != std::string::npos;)
            text.replace(at, 2, reason.argument);
        return text;
    }
    // Codes with a wording of their own are matched before the general fallbacks below, which
    // would otherwise give them a system or FFmpeg text.
    switch (error) {
    // Zero is not negative, so without this case it would reach the FFmpeg text at the end.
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
    case kErrorCopyRestarts:
        return QT_TRANSLATE_NOOP("FailureReason",
                                 "its sound starts anew midway (as a chained Ogg file does), so "
                                 "it cannot be copied as one stream: convert it instead");
    case kErrorTagWrite:
        return QT_TRANSLATE_NOOP("FailureReason", "its tags could not be written");
    case kErrorNotMedia:
        return QT_TRANSLATE_NOOP("FailureReason", "not audio");
    case AVERROR_INVALIDDATA:
        return QT_TRANSLATE_NOOP("FailureReason", "not a media file FFmpeg can read");
    default:
        break;
    }
    // System errors read as the system says them ("No space left on device").
    if (error < 0 && error > -4096)
        return std::strerror(AVUNERROR(error));
    // What remains is outside the errno range: FFmpeg's own tag-built codes, such as AVERROR_EOF,
    // lie far below -4096, where strerror has no text for them. A code like AVERROR(ENOSPC), -28
    // on Linux, has already returned above.
    return ffmpeg::errorText(error);
}
