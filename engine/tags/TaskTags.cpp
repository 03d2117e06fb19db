// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskTags.h"

#include <strings.h>

// Lays a task's own tags over those already in the target, in list order, so a later entry
// replaces an earlier one of the same name.
void applyTaskTags(const TaskTags& tags, AVDictionary** target, OutputKind kind) {
    for (const auto& [key, value] : tags) {
        if (strcasecmp(key.c_str(), "track") == 0) {
            // The source's totals must go too, or its old total would stand beside the new number.
            for (const char* old : {"track", "TRACKTOTAL", "TOTALTRACKS"})
                av_dict_set(target, old, nullptr, 0);
            const std::size_t slash = value.find('/');
            if (usesVorbisComments(kind) && slash != std::string::npos) {
                av_dict_set(target, "track", value.substr(0, slash).c_str(), 0);
                av_dict_set(target, "TRACKTOTAL", value.substr(slash + 1).c_str(), 0);
                continue;
            }
        }
        av_dict_set(target, key.c_str(), value.empty() ? nullptr : value.c_str(), 0);
    }
}

// Unlike the dictionary calls, this compares names by exact case.
std::string taskTag(const TaskTags& tags, const std::string& key) {
    for (const auto& [name, value] : tags)
        if (name == key)
            return value;
    return {};
}
