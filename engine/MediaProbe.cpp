// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaProbe.h"

#include "EngineErrors.h"
#include "InputSteps.h"

#include <atomic>

// Opens the file in a pipeline that lives only for this call and copies out what was learned about
// the input.
ProbeResult probeMedia(const std::string& path, std::stop_token stop) {
    const std::atomic<bool> neverStopped{false};
    TaskPipeline pipeline(TargetFormat{}, neverStopped);
    ProbeResult result;
    result.error = steps::openInput(pipeline, path, result.code, std::move(stop));
    if (result.code != kProbeOk)
        return result;
    result.info = pipeline.input;
    // The code stays kProbeOk, so info is filled although accepted() is false.
    if (result.info.startSeconds < 0 || result.info.durationSeconds < 0)
        result.error = kErrorUnknownLength;
    return result;
}
