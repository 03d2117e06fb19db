// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's own failure codes, in FFmpeg's error space (negative, apart from every
// AVERROR and errno value), so one task error tells what went wrong whatever the step.

#include "LocalFile.h"

extern "C" {
#include <libavutil/error.h>
}

// The media probe's result codes (ProbeResult::code): how far the opening of a file got.
// A scale of their own, not in FFmpeg's error space (-1 is also AVERROR(EPERM)): never a
// task's error. The failure codes below say why a file cannot be a task.
inline constexpr int kProbeOk = 0;
inline constexpr int kProbeCannotOpen = -1;
inline constexpr int kProbeNoStreamInfo = -2;
inline constexpr int kProbeNoVideoDecoder = -4;
inline constexpr int kProbeVideoDecoderFailed = -5;

// The input has no audio stream, or none that can be decoded.
inline constexpr int kErrorNoAudioStream = FFERRTAG('S', 'N', 'A', 'S');
// The input is a folder, a pipe, a device: only regular files are read.
inline constexpr int kErrorNotRegularFile = ffmpeg::kErrorNotRegularFile;
// The input has a video stream whose decoder is missing or does not open.
inline constexpr int kErrorVideoDecoder = FFERRTAG('S', 'V', 'D', 'C');
// The clip range holds no audio of the input (a start past its end, an empty range).
inline constexpr int kErrorNothingInRange = FFERRTAG('S', 'N', 'I', 'R');
// No range was set, and not one sample of the audio stream could be decoded.
inline constexpr int kErrorNoAudioDecoded = FFERRTAG('S', 'N', 'A', 'D');
// The target codec is not one the profiles offer.
inline constexpr int kErrorUnsupportedTarget = FFERRTAG('S', 'U', 'T', 'G');
// The probe found no length for the input, so it cannot be a task.
inline constexpr int kErrorUnknownLength = FFERRTAG('S', 'U', 'L', 'N');
// The tags or the cover picture could not be written into the finished output.
inline constexpr int kErrorTagWrite = FFERRTAG('S', 'T', 'A', 'G');
// A merge of the original sound met an input whose codec, rate or channels differ from the
// first input's.
inline constexpr int kErrorCopyMismatch = FFERRTAG('S', 'C', 'P', 'M');
// The merge of the original sound did not start: another input differs.
inline constexpr int kErrorCopyMerge = FFERRTAG('S', 'C', 'P', 'O');

// A copy met timestamps that go back: the stream starts anew midway, as the links of a
// chained Ogg file do.
inline constexpr int kErrorCopyRestarts = FFERRTAG('S', 'C', 'P', 'R');

// The container a copy goes into has no place for the codec of the sound. The code carries
// the codec, in a range apart from every AVERROR (whose codes are four printable letters)
// and errno value.
inline constexpr int kErrorCopyCodecBase = -0x01000000;
inline constexpr int copyCodecError(int codecId) {
    return kErrorCopyCodecBase - (codecId & 0xFFFFFF);
}
// The codec of a copyCodecError code; -1 for any other code.
inline constexpr int codecOfCopyError(int error) {
    return error <= kErrorCopyCodecBase && error > kErrorCopyCodecBase - 0x1000000
               ? kErrorCopyCodecBase - error
               : -1;
}

// Notes a completed task carries about what its output could not keep (flags).
// A picture too large for the output's format was left out.
inline constexpr int kNotePictureLeftOut = 1;
// A file a folder walk or a list reached holds no sound (a picture, a cue sheet, text).
inline constexpr int kErrorNotMedia = FFERRTAG('S', 'N', 'M', 'D');
// A merge asked for a cue sheet beside the merged file and none could be written.
inline constexpr int kNoteCueSheetNotWritten = 2;
