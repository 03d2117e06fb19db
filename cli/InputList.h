// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The inputs of a command line: names read from a list, folders turned into the files under
// them, each source file once.

#include "MediaProbe.h"

#include <istream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The names in `list`, one a line (a CR before the line's end is not part of the name) or,
// with `nulSeparated`, each ended by a NUL byte (so a name may hold a newline or a CR);
// empty entries are passed over.
std::vector<std::string> readFileList(std::istream& list, bool nulSeparated);

struct InputFile {
    std::string path;
    ProbeOrigin origin; // named: tried whatever it holds; found: left out unless media
};

// The inputs of one run, each source file once however often it is named or reached (`find
// Music` lists a folder and then everything in it): files are told apart by device and
// inode, by name where they cannot be read; a folder walked already is not walked again.
class InputFiles {
  public:
    // With `repeatNamed`, a file named again is another input all the same: a merge may
    // hold the same jingle at its start and its end.
    explicit InputFiles(bool repeatNamed = false) : repeatNamed(repeatNamed) {}

    // A folder adds the files under it, recursively, sorted by path, as found (one it
    // cannot read adds none); anything else is added as `origin`.
    void add(const std::string& path, ProbeOrigin origin);

    const std::vector<InputFile>& files() const { return inputs; }

  private:
    using FileId = std::pair<unsigned long long, unsigned long long>; // device, inode
    void addFile(const std::string& path, ProbeOrigin origin);
    void walk(const std::string& folder, const FileId& id);

    bool repeatNamed;
    std::vector<InputFile> inputs;
    std::map<FileId, std::size_t> seenFiles; // the index of each file's input
    std::set<std::string> seenNames;         // of the names that could not be read
    std::set<FileId> walkedFolders;
};
