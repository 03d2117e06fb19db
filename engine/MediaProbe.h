// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The media probe: opens a file, reads what its headers say and closes it again. Safe to
// run on several threads at once, each probe on its own objects.

#include "MediaInfo.h"
#include "OutputRules.h"

#include <stop_token>
#include <string>
#include <vector>

// Probe result codes.
inline constexpr int kProbeOk = 0;
inline constexpr int kProbeCannotOpen = -1;
inline constexpr int kProbeNoStreamInfo = -2;
inline constexpr int kProbeNoVideoDecoder = -4;
inline constexpr int kProbeVideoDecoderFailed = -5;

struct ProbeResult {
    int code = kProbeCannotOpen; // one of the kProbe codes
    // Why the file cannot become a task, for failureReason(); 0 when it can.
    int error = 0;
    MediaInfo info; // empty unless code is kProbeOk
    NameTags tags;  // the container's tags, then the audio stream's it lacks

    // The file can become a task: it was probed and its start and length are known.
    bool accepted() const { return error == 0; }
};

// A stop ends a blocking open or stream-information read (a dead network mount): the
// file then counts as one that cannot be opened.
ProbeResult probeMedia(const std::string& path, std::stop_token stop = {});

// Probes `paths` on up to `threads` threads at once; the results in the order of `paths`.
std::vector<ProbeResult> probeAll(const std::vector<std::string>& paths, int threads);
