// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tags a task's range carries of its own (a cue sheet's track): they win over the
// source's tags in the task's output.

#include "OutputKind.h"

#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavutil/dict.h>
}

// Under FFmpeg's names ("title", "artist", "album", "track" as "3/15", "date"); an empty
// value removes the source's tag of that name (an image's title is not a track's).
using TaskTags = std::vector<std::pair<std::string, std::string>>;

// Puts `tags` into `target` over what is there; "track" is split into number and TRACKTOTAL
// where the kind keeps Vorbis comments, as copyTags writes it.
void applyTaskTags(const TaskTags& tags, AVDictionary** target, OutputKind kind);

// The value of `key` in `tags`, empty when it has none.
std::string taskTag(const TaskTags& tags, const std::string& key);
