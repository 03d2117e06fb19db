// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound's peak envelope for drawing a waveform: the lowest and highest sample of every
// column over the whole file, all channels together. Plain C++ on FFmpeg; it runs on a worker
// thread, and a stop ends it between packets or in a blocking read.

#include "SilenceFinder.h"

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

struct PeakEnvelope {
    // Per column, in -1..1 (full scale); both empty when the file has no decodable sound.
    std::vector<float> low;
    std::vector<float> high;
    // Seconds of sound decoded; the columns spread evenly over it.
    double seconds = 0;
    // The columns from the left that are drawn from every sample; the others come from a
    // coarse look (a short stretch around their middle) or are 0, not read yet.
    int exactColumns = 0;
    // The level of every 10 ms of the sound, from the whole decode: what the silences are
    // found in. Empty until the envelope is complete.
    SoundLevels levels;

    bool empty() const { return low.empty(); }
    bool complete() const { return !empty() && exactColumns == columns(); }
    int columns() const { return static_cast<int>(low.size()); }
};

// Called on the computing thread with the envelope so far, about ten times a second: for a
// long file first with the coarse look, then as the whole decode moves left to right.
using PeakProgress = std::function<void(const PeakEnvelope&)>;

// Decodes the best audio stream of the local file `path` to its end. Returns an empty
// envelope when the file cannot be read, has no sound, or `stop` was requested.
PeakEnvelope computePeakEnvelope(const std::string& path, int columns, std::stop_token stop,
                                 const PeakProgress& progress = {});
