// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tags.h"

namespace {

// Fills an output's tag dictionary from a fixed table of keys. For each key the container's
// metadata is looked up before the audio stream's, and a value found under an alias is stored
// under the main name.
struct TagKey {
    const char* name;
    const char* alias; // an older name some containers use
};

constexpr TagKey kTags[] = {
    {"title", nullptr},   {"artist", "author"}, {"album", nullptr}, {"copyright", nullptr},
    {"comment", nullptr}, {"date", "year"},     {"track", nullptr}, {"genre", nullptr},
};

const char* findTag(const AVDictionary* tags, const TagKey& key) {
    if (const AVDictionaryEntry* entry = av_dict_get(tags, key.name, nullptr, 0))
        return entry->value;
    // The alias counts only when the main name is absent: with both artist and author present,
    // artist wins.
    if (key.alias)
        if (const AVDictionaryEntry* entry = av_dict_get(tags, key.alias, nullptr, 0))
            return entry->value;
    return nullptr;
}

} // namespace

void copyTags(const AVFormatContext* input, const AVStream* audioStream, AVDictionary** target) {
    for (const TagKey& key : kTags) {
        const char* value = input ? findTag(input->metadata, key) : nullptr;
        if (!value && audioStream)
            value = findTag(audioStream->metadata, key);
        // av_dict_set copies the strings, so the target does not depend on the input staying open.
        if (value && *value)
            av_dict_set(target, key.name, value, 0);
    }
}
