// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one list of media files the program offers to read, by file-name extension. The Add
// dialog's "All audio files" and "All media files" entries, the media files a dropped folder
// contributes, and the MIME types of the desktop file all come from it.

#include <span>
#include <string>
#include <vector>

struct MediaExtension {
    const char* extension; // lower case, without the dot: "mp3"
    // The types shared-mime-info gives a file of this name, by their canonical names (no
    // aliases), separated by ";"; empty when it knows the extension under no type.
    const char* mimeTypes;
    bool audio; // a sound-only file: listed under "All audio files"
};

std::span<const MediaExtension> mediaExtensions();
std::vector<std::string> mimeTypesOf(const MediaExtension& entry);

// The MIME types a desktop may open with the program: the audio types of the sound-only
// files, each once, in the list's order. Video types stay out, so a converter never becomes
// the default opener of videos; videos are still added through Add and drops.
std::vector<std::string> desktopMimeTypes();
