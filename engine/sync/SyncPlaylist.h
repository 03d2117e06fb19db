// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A playlist (.m3u, .m3u8) of the library as the portable copy needs it: each entry that
// names a file of the library names that file's output instead, relative to where the
// playlist's copy lies. Comments (#EXTM3U, #EXTINF) and entries it cannot map (a stream's
// address, a file outside the library) stay as they are, and so do the line ends.

#include <functional>
#include <optional>
#include <string>

// The output (relative to the destination) of a source (relative to the library); none
// for a file the sync makes nothing of.
using SyncOutputOf = std::function<std::optional<std::string>(const std::string& source)>;

// `text` is the playlist at `playlist` (relative to the library, whose absolute folder is
// `libraryRoot`); its copy goes to `output` (relative to the destination).
std::string rewritePlaylist(const std::string& text, const std::string& playlist,
                            const std::string& output, const std::string& libraryRoot,
                            const SyncOutputOf& outputOf);
