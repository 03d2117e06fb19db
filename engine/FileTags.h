// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What FFmpeg's muxers cannot write is added to a finished output with TagLib: the cover
// picture (ID3v2 APIC, FLAC PICTURE, METADATA_BLOCK_PICTURE in Ogg, MP4 covr, WMA
// WM/Picture) and MP4's freeform ReplayGain items.

#include "CoverPicture.h"
#include "LoudnessPlan.h"
#include "OutputKind.h"

#include <optional>
#include <string>

struct FileTagExtras {
    std::optional<CoverPicture> cover;
    std::optional<ReplayGainValues> mp4ReplayGain; // as ----:com.apple.iTunes:replaygain_*
    bool empty() const { return !cover && !mp4ReplayGain; }
};

// Writes `extras` into the closed file at `path`, of kind `kind`; kinds that hold no
// picture are left as they are. 0, or kErrorTagWrite when the file could not be read or
// saved.
int writeFileTags(const std::string& path, OutputKind kind, const FileTagExtras& extras);
