// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A quick look at a file's first bytes: could it be sound FFmpeg reads? Folder walks and
// lists of files use it to pass over cover pictures, cue sheets, logs and source code
// (a TypeScript ".ts" is not an MPEG transport stream) without opening each as media.

#include <string>

enum class MediaLook {
    NotMedia, // not a regular file, empty, a cue sheet, a picture, or no format at all
    Unsure,   // a format matched only weakly (a short file): a probe that fails says no
    Media,    // a format matched surely, or the file cannot be read: a probe that fails is
              // a damaged or unreadable file, reported as such
};

// A cue sheet is not the sound it describes, so it is never media here.
MediaLook lookAtMedia(const std::string& path);
