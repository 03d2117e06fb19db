// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cue sheet read into tracks, each a source file plus a range and the tags that range
// carries. A track runs from its INDEX 01 to the next track's INDEX 01 in the same file
// (so a pregap, INDEX 00, belongs to the track before, as CD rippers expect), the last of
// a file to its end. Positions are CD frames of 1/75 s, exact to the sample at 44.1 and
// 48 kHz. Parsed with libcue.

#include "TaskTags.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kCueFramesPerSecond = 75;
inline constexpr long kHiddenTrackShortestFrames = kCueFramesPerSecond;

struct CueTrack {
    std::string file; // the audio file, its path as the sheet names it from the sheet's folder
    int number = 0;   // 1, 2, ...; 0 for the part before track 1 (when kept)
    long startFrame = 0;
    std::optional<long> endFrame; // none: to the end of the file
    TaskTags tags;
    std::string label; // "03 Title": the row's track and the output's default name

    double startSeconds() const { return static_cast<double>(startFrame) / kCueFramesPerSecond; }
    std::optional<double> endSeconds() const {
        if (!endFrame)
            return std::nullopt;
        return static_cast<double>(*endFrame) / kCueFramesPerSecond;
    }
};

enum class CueProblem { None, Unreadable, NotASheet, FileMissing };

struct CueSheet {
    std::vector<CueTrack> tracks; // empty unless problem is None
    CueProblem problem = CueProblem::None;
    std::string problemFile; // the file a FileMissing sheet names, as the sheet writes it
    std::string encoding;    // what the sheet's text was read as
};

struct CueOptions {
    // The part before track 1's INDEX 01 as track 0, when it is longer than a second (a
    // shorter one is a lead-in gap, not a track).
    bool hiddenTrack = false;
};

// True for a name ending in ".cue", in any case.
bool isCueSheetName(std::string_view path);

// Reads the sheet at `path`; every file it names must exist (found as written, in any
// case, or under the same name with another extension, as when an image was converted
// after the sheet was written).
CueSheet readCueSheet(const std::string& path, const CueOptions& options = {});

// Why a sheet cannot give tracks, in English, for a refusal line: "its file album.flac is
// missing". The window translates it (context "CueSheet", %1 the file).
std::string cueProblemText(const CueSheet& sheet);
const char* cueProblemPattern(CueProblem problem);
