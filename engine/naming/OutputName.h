// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Output names of tasks.

#include <string>
#include <string_view>

// The text after the last "/" (the whole path when it has none).
std::string fileNameOf(std::string_view path);
// The file name up to its last "."; a name without "." is its own base name.
std::string baseNameOf(std::string_view fileName);
// folder + "/" + base name of the input + extension (".mp3"); a trailing "/" of the
// folder is not doubled.
std::string outputNameFor(std::string_view folder, std::string_view inputPath,
                          std::string_view extension);
// The candidate for suffix counter n: "dir/name(n).ext" from "dir/name.ext"; a file
// name without "." gets the suffix at its end.
std::string suffixedName(std::string_view startName, int counter);
// The name a stopped task's partial output is kept under: ".partial" before the
// extension ("dir/song.partial.mp3"), so it still plays and is never the finished name.
std::string partialNameOf(std::string_view startName);
// The group of names a starting name can end up as: names of one group can meet (x.mp3,
// x(0).mp3, x(0)(1).mp3), names of different groups never do. The name with every
// "(n)" suffix at the end of its base name taken off.
std::string nameGroupOf(std::string_view startName);
