// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The inputs of a command line: names read from a list, folders turned into the media
// files under them.

#include <istream>
#include <string>
#include <vector>

// The names in `list`, one a line (a CR before the line's end is not part of the name) or,
// with `nulSeparated`, each ended by a NUL byte (so a name may hold a newline or a CR);
// empty entries are passed over.
std::vector<std::string> readFileList(std::istream& list, bool nulSeparated);

// True when `path`'s extension is one of the media list's, in any case.
bool isMediaFileName(const std::string& path);

// Each path in order: a folder becomes the media files under it, recursively, sorted by
// path (a folder it cannot read adds none); anything else is taken as it is.
std::vector<std::string> expandFolders(const std::vector<std::string>& paths);
