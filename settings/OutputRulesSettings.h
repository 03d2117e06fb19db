// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output rules in a section of their own of the settings file, beside the output
// folder's entry:
//
//   [OutputRules]
//   Place=tree            folder (the output folder), source (next to each source) or tree
//   TreeRoot=/home/me/Music   the folder whose tree "tree" mirrors; empty: the common
//                         folder of a run's files
//   Name={artist}/{album}/{track:02} {title}   empty: the source's base name
//   MissingTag=Unknown    what a missing tag becomes
//   WindowsSafe=1         1: also replace what Windows refuses in names
//   Existing=skip         keep (name(0).ext beside it) or skip
//   FolderCover=0         0: a source without a picture stays without; 1 (the default):
//                         it takes its folder's cover.jpg, folder.png or front.jpg
//   CoverSize=1000        covers larger than this many pixels on their longer side are
//                         scaled down to it; 0 (the default): covers stay as they are
//
// A file without the section, or a value these rules do not know, keeps the default for
// that entry: outputs flat in the output folder, named after their sources, kept both.

#include "IniFile.h"
#include "OutputRules.h"

OutputRules readOutputRulesSettings(const IniFile& file);
// False when the file was not written (IniFile::setValue).
bool writeOutputRulesSettings(const IniFile& file, const OutputRules& rules);
