// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The original sound copied as it is: the input's audio packets, not decoded, into a
// container that fits their codec, with the tags and the cover. A range is cut at packet
// boundaries at or outside its marks, since a packet cannot be split without decoding.

#include "CoverRules.h"
#include "FlacFrames.h"
#include "TaskInput.h"
#include "TaskOutput.h"

#include <cstdint>
#include <functional>
#include <string>

// The extension of the container a codec's packets go into: AAC .m4a, MP3 .mp3, Opus
// .opus, Vorbis .ogg, FLAC .flac, anything else Matroska's .mka (a raw stream such as
// .ac3 holds no tags and no picture).
std::string copyExtensionFor(int codecId);

// True when `a` and `b` open inputs' audio streams can follow each other in one copied
// file: the same codec with the same settings (its header, profile, sample format and
// depth), rate and channel layout; only the bit rate may differ.
bool copyCompatible(const TaskInput& a, const TaskInput& b);

// Where a copied output stands: the output time the next input starts at, and what has
// been written.
struct CopyCursor {
    std::int64_t nextTimestamp = 0; // in the output stream's time base
    std::int64_t packets = 0;
    double seconds = 0;
    // FLAC frames numbered anew, as the blocks of one variable-block-size stream, with the
    // STREAMINFO of what was written: for a merge or a clip, whose frames do not begin
    // where the source's numbering does.
    bool restampFlac = false;
    FlacCopiedStream flac;
    // Of the input appended last: the seconds its packets copied cover, and whether its
    // demuxer ended it on invalid data (a damaged source; packets are not decoded, so a
    // short stream and this are what a copy can tell of damage).
    double inputSeconds = 0;
    bool inputReadFailed = false;
};

// Sets up `output` to take the audio stream of `input` as it is, into the container that
// `name` (with its extension) chooses; copies the tags and the cover as `covers` make it.
// No file yet.
int prepareCopy(TaskOutput& output, const TaskInput& input, const std::string& name,
                const CoverRules& covers);

// Appends the packets of `input`'s audio stream from `start` seconds for `duration`
// (infinite: to the end) after what `cursor` says was written; `stopped` is asked between
// packets and `progress` told after each. 0 or a negative AVERROR.
int appendCopy(TaskOutput& output, TaskInput& input, double start, double duration,
               CopyCursor& cursor, const std::function<bool()>& stopped,
               const std::function<void()>& progress);
