// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loudness the ffmpeg command's ebur128 filter measures for a file: the reference
// our own meter is checked against.

#include <string>

namespace fixture {

struct ReferenceLoudness {
    bool ok = false;
    double integrated = 0; // LUFS
    double range = 0;      // LU
    double truePeakDb = 0; // dBTP
};

ReferenceLoudness ffmpegLoudness(const std::string& path);

} // namespace fixture
