// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CoverRules.h"

#include <cstdint>

// The target parameters a pipeline encodes to, copied from the engine when it starts.
struct TargetFormat {
    int codecId = 0;
    std::int64_t bitRate = 0;
    int sampleRate = 0;  // 0: the source's
    int channels = 0;    // 0: the source's layout
    int quality = -1;    // VBR level, Vorbis quality or FLAC compression level; -1: none
    int sampleBits = 0;  // FLAC's depth, 16 or 24; 0: the source's
    bool copy = false;   // the input's audio packets as they are, not encoded
    CoverRules covers{}; // the folder's picture for a source without one, the largest size
};
