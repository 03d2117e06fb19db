// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cue sheet for a merged file: one track per input, at the chapter where its sound
// begins, for players and CD burners that read track marks from a .cue beside the file.

#include "ChapterList.h"
#include "OutputKind.h"

#include <string>

// The cue sheet's text (UTF-8, CRLF lines) naming `mediaFileName` (a file name, no folder),
// of kind `kind`: a FILE line of the type its players expect, then TRACK, TITLE, PERFORMER
// and INDEX 01 (mm:ss:ff, frames of 1/75 s) per chapter. Empty when the list is empty or
// has more tracks than a cue sheet numbers (99).
std::string cueSheetText(const std::string& mediaFileName, OutputKind kind,
                         const ChapterList& chapters);

// Writes the cue sheet of the finished file `mediaPath` beside it, named as it is with
// ".cue"; a name that exists is never replaced, the next free one ("name(0).cue") is taken.
// 0 or a negative AVERROR / engine error code (nothing is left behind); `written` gets
// the cue sheet's name.
int writeCueSheetBeside(const std::string& mediaPath, OutputKind kind, const ChapterList& chapters,
                        std::string& written);
