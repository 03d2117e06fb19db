// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The inputs of an add or a command line with their cue sheets turned into tracks: a sheet
// stands for its tracks, never for itself, and an audio file that a folder walk reached
// beside a sheet for it is left out, so a folder of an image and its sheet gives the tracks
// and not the whole image once more. One rule for the window and the command line.

#include "CueTracks.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct SourceInput {
    std::string path;
    bool found = false; // reached by a folder walk, not named
};

// One task's source: a file (of input `input`) as it is, or one track of a sheet.
struct TaskSource {
    std::string path;
    std::size_t input = 0;
    std::optional<CueTrack> track;
};

struct RefusedSheet {
    std::size_t input = 0;
    std::string reason; // cueProblemText
    CueSheet sheet;     // for the window's translation of the reason

    // A sheet a folder walk found that is none, or cannot be read, is a file that is not
    // media: left out and counted. One whose audio file is missing is reported however it
    // came, and fails the run only when it was named.
    bool notMedia(const SourceInput& from) const {
        return from.found && sheet.problem != CueProblem::FileMissing;
    }
};

struct CueExpansion {
    std::vector<TaskSource> sources; // in input order, a sheet's tracks in its place
    std::vector<RefusedSheet> refused;
};

CueExpansion expandCueSheets(const std::vector<SourceInput>& inputs,
                             const CueOptions& options = {});
