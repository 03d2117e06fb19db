// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The media probe: opens a file, reads what its headers say and closes it again. Safe to
// run on several threads at once, each probe on its own objects.

#include "EngineErrors.h"
#include "MediaInfo.h"
#include "OutputRules.h"

#include <stop_token>
#include <string>
#include <vector>

struct ProbeResult {
    int code = kProbeCannotOpen; // one of the kProbe codes
    // Why the file cannot become a task, for failureReason(); 0 when it can.
    int error = 0;
    MediaInfo info; // empty unless code is kProbeOk
    NameTags tags;  // the container's tags, then the audio stream's it lacks

    // A file a folder walk or a list reached whose content is no sound (a picture, a cue
    // sheet, text): it is left out and counted, never reported as a failure.
    bool notMedia = false;

    // The file can become a task: it was probed and its start and length are known.
    bool accepted() const { return error == 0; }
};

// How a file came to be probed. A file the user named is tried whatever it holds; one that
// a folder walk or a list of files reached is first looked at (lookAtMedia), and one that
// holds no audio stream is not media.
enum class ProbeOrigin { Named, Found };

// A stop ends a blocking open or stream-information read (a dead network mount): the
// file then counts as one that cannot be opened.
ProbeResult probeMedia(const std::string& path, std::stop_token stop = {},
                       ProbeOrigin origin = ProbeOrigin::Named);

// Probes `paths` on up to `threads` threads at once; the results in the order of `paths`.
// `origins` holds each path's origin; empty: every path was named.
std::vector<ProbeResult> probeAll(const std::vector<std::string>& paths, int threads,
                                  const std::vector<ProbeOrigin>& origins = {});
