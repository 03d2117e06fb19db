// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tags and pictures of an output, written with TagLib once FFmpeg's muxer has
// finished the file: each tag in its container's standard frame or atom, every picture
// (ID3v2 APIC, FLAC PICTURE, METADATA_BLOCK_PICTURE in Ogg, MP4 covr, WMA WM/Picture, an
// ID3 chunk in WAV) and MP4's freeform ReplayGain items.

#include "ChapterList.h"
#include "CoverPicture.h"
#include "LoudnessPlan.h"
#include "OutputKind.h"
#include "TagProperties.h"

#include <optional>
#include <string>
#include <vector>

struct FileTagExtras {
    TagList tags; // FFmpeg's names, the ones that win first
    std::vector<CoverPicture> pictures;
    std::optional<ReplayGainValues> mp4ReplayGain; // as ----:com.apple.iTunes:replaygain_*
    // A merge's chapters, for the kinds whose muxer writes none (ID3 CHAP frames, CHAPTERxxx
    // comments); they replace any the muxer wrote.
    ChapterList chapters;
    bool empty() const {
        return tags.empty() && pictures.empty() && !mp4ReplayGain && chapters.empty();
    }
};

// The kinds whose tags TagLib writes after the muxer; the others keep the muxer's.
inline bool tagsWrittenAfterMuxer(OutputKind kind) {
    return kind != OutputKind::Other && kind != OutputKind::Matroska;
}

struct FileTagResult {
    int error = 0;           // 0, a negative AVERROR (a write failed) or kErrorTagWrite
    int picturesLeftOut = 0; // pictures too large for the kind
};

// Writes `extras` into the closed file at `path`, of kind `kind`. The file is rewritten
// in place; any write that fails fails the whole, and the caller discards the file.
FileTagResult writeFileTags(const std::string& path, OutputKind kind, const FileTagExtras& extras);
