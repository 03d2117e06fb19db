// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where outputs go and what they are called: the output folder, next to each source or the
// source tree mirrored under the output folder; the source's base name or a pattern of its
// tags. The default rules give today's flat folder of base names.

#include "CoverRules.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

enum class OutputPlace { outputFolder, nextToSource, sourceTree };

struct OutputRules {
    OutputPlace place = OutputPlace::outputFolder;
    // sourceTree: the folder whose tree is mirrored; a source outside it goes straight
    // into the output folder.
    std::string treeRoot;
    // Empty: the source's base name. Otherwise text with {artist} {albumartist} {album}
    // {title} {track} {disc} {year} {genre} {filename} {part}; {track:02} pads with zeros,
    // and "/" makes subfolders.
    std::string namePattern;
    std::string missingTag = "Unknown"; // what a missing tag becomes
    bool windowsSafe = false;           // also alter the characters and names Windows refuses
    bool skipExisting = false;          // a task whose output name exists is skipped
    CoverRules covers{};
    bool cueSheet = false; // a merge also writes a cue sheet beside the merged file
};

// Tags of a source by lower-case FFmpeg key ("artist", "album_artist", "track", "date").
using NameTags = std::map<std::string, std::string>;

// The longest file name the file systems here take, in bytes.
inline constexpr std::size_t kFileNameLimit = 255;

// Why `pattern` is not usable (an unknown placeholder, an unclosed brace, a width on a
// field that is not a number); empty when it is.
std::string patternError(std::string_view pattern);

// `name` fit for one file name: a "/" and control characters (and with `windowsSafe`
// < > : " \ | ? *) replaced by "_", leading dots and trailing spaces (and with
// `windowsSafe` trailing dots) removed; with `windowsSafe` a Windows device name (CON, PRN,
// AUX, NUL, COM0-9, LPT0-9 in any case, with or without an extension) gets a "_" after its
// stem ("con.txt" becomes "con_.txt").
std::string cleanFileName(std::string_view name, bool windowsSafe);

// The first `limit` bytes of `text` or fewer, never half a UTF-8 character.
std::string cutUtf8(std::string_view text, std::size_t limit);

// The starting output name of `inputPath` under `rules`: folder, subfolders and a name
// whose bytes, extension and a "(n)" suffix included, stay within `nameLimit`. `ownName`,
// when given, stands for the source's base name where no pattern names the output (a cue
// sheet's track: "03 Title"). `part` is the task's {part} (partNumbersOf); 0 for a whole
// file, whose {part} leaves the name together with the text joining it to the rest.
std::string ruledOutputName(const OutputRules& rules, std::string_view outputFolder,
                            std::string_view inputPath, const NameTags& tags,
                            std::string_view extension, std::size_t nameLimit = kFileNameLimit,
                            std::string_view ownName = {}, int part = 0);

// Where a task lies in its source file, for numbering the parts cut from one file.
struct SourceCut {
    std::string path;
    double start = 0;  // seconds into the file
    bool whole = true; // no range: the whole file
};

// Each task's {part}: 1, 2, ... among the tasks that cut a range of the same file, in the
// order their ranges start (tasks starting together in list order), so a part keeps its
// number however the rows were added or moved; 0 for a task of the whole file.
std::vector<int> partNumbersOf(const std::vector<SourceCut>& cuts);

// One source of a run as its naming sees it.
struct RuledSource {
    std::string path;
    // The folder the source came in with (a dropped folder, a folder named on the command
    // line); empty for a file that came on its own.
    std::string ownRoot;
    NameTags tags;         // needed only for a name pattern
    std::string ownName{}; // a track's name in place of the source's base name; empty: none
    int part = 0;          // its {part} (partNumbersOf)
};

// The starting output names of a run's sources, in order. A mirrored tree is taken below
// the rules' own root for a source inside it, otherwise below the source's own root,
// otherwise below the common folder of the sources that came on their own.
std::vector<std::string> ruledOutputNames(const OutputRules& rules, std::string_view outputFolder,
                                          const std::vector<RuledSource>& sources,
                                          std::string_view extension);

// True when the rules can name folders that do not exist yet: subfolders of the output
// folder, from the pattern or the mirrored tree.
bool rulesMakeFolders(const OutputRules& rules);

// The deepest folder that holds all of `paths` ("/" for paths with nothing else in
// common; empty for no paths).
std::string commonFolderOf(const std::vector<std::string>& paths);

// Creates the missing folders of the output name `path`; 0 or a negative AVERROR.
int makeFoldersFor(const std::string& path);
