// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tags.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <utility>

namespace {

// Tags of the source file rather than of its recording: a new file has its own.
constexpr const char* kLeftBehind[] = {
    "encoder",      "major_brand", "minor_version", "compatible_brands", "creation_time",
    "handler_name", "vendor_id",   "language",      "duration",          "iTunSMPB",
    "iTunNORM",     "iTunPGAP",    "TLEN",          "cuesheet",          "METADATA_BLOCK_PICTURE",
};
// Compared without regard to case and only over the prefix's length, so REPLAYGAIN_TRACK_GAIN and
// r128_album_gain both match.
constexpr const char* kLeftBehindPrefixes[] = {"replaygain_", "R128_"};

// Numbers held as "number/total" or in separate total tags.
constexpr const char* kTrackTotals[] = {"TRACKTOTAL", "TOTALTRACKS"};
// Both total lists serve twice: leftBehind keeps these names out of the plain copy, and copyNumber
// reads them in this order, the first with a value winning.
constexpr const char* kDiscTotals[] = {"DISCTOTAL", "TOTALDISCS"};

// Track, disc and their totals are held back for a different reason than the rest: copyNumber
// writes them afterwards in the form the output wants.
bool leftBehind(const char* key) {
    for (const char* name : kLeftBehind)
        if (strcasecmp(key, name) == 0)
            return true;
    for (const char* prefix : kLeftBehindPrefixes)
        if (strncasecmp(key, prefix, std::strlen(prefix)) == 0)
            return true;
    for (const char* name : kTrackTotals)
        if (strcasecmp(key, name) == 0)
            return true;
    for (const char* name : kDiscTotals)
        if (strcasecmp(key, name) == 0)
            return true;
    return strcasecmp(key, "track") == 0 || strcasecmp(key, "disc") == 0;
}

// Asks the container first, then the stream. An empty value counts as absent, so an empty
// container tag does not hide the stream's. The text returned belongs to the input's dictionary.
const char* findTag(const AVFormatContext* input, const AVStream* audioStream, const char* key) {
    for (const AVDictionary* tags :
         {input ? input->metadata : nullptr, audioStream ? audioStream->metadata : nullptr})
        if (const AVDictionaryEntry* entry = av_dict_get(tags, key, nullptr, 0))
            if (*entry->value)
                return entry->value;
    return nullptr;
}

// A number tag ("4", "4/12") and the total tags beside it, written for `kind`.
void copyNumber(const AVFormatContext* input, const AVStream* audioStream, const char* key,
                const char* const (&totals)[2], const char* totalKey, AVDictionary** target,
                OutputKind kind) {
    std::string number;
    std::string total;
    if (const char* value = findTag(input, audioStream, key)) {
        number = value;
        // "4/12" becomes number "4" and total "12"; "4/" leaves the total empty, so the separate
        // total tags are asked next.
        const std::size_t slash = number.find('/');
        if (slash != std::string::npos) {
            total = number.substr(slash + 1);
            number.erase(slash);
        }
    }
    for (const char* name : totals)
        if (total.empty())
            if (const char* value = findTag(input, audioStream, name))
                total = value;
    // A total that is not a positive number says nothing: "4/0" is written as plain "4".
    if (std::atoi(total.c_str()) <= 0)
        total.clear();
    // A total without a number is not written.
    if (number.empty())
        return;
    if (usesVorbisComments(kind)) {
        av_dict_set(target, key, number.c_str(), 0);
        if (!total.empty())
            av_dict_set(target, totalKey, total.c_str(), 0);
    } else {
        const std::string both = total.empty() ? number : number + "/" + total;
        av_dict_set(target, key, both.c_str(), 0);
    }
}

void copyDictionary(const AVDictionary* tags, AVDictionary** target) {
    const AVDictionaryEntry* entry = nullptr;
    // The empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
    // moves on to the next.
    while ((entry = av_dict_get(tags, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        // Skipping empty values here matters for the order of the copies: an empty container tag
        // put into `target` would block the stream's value, since entries are not overwritten.
        if (!*entry->value || leftBehind(entry->key))
            continue;
        // The container's tag wins over the stream's of the same name.
        av_dict_set(target, entry->key, entry->value, AV_DICT_DONT_OVERWRITE);
    }
}

} // namespace

// The container is copied before the stream, which is what gives its tags precedence. The aliases
// come next, when both sources are in `target`.
void copyTags(const AVFormatContext* input, const AVStream* audioStream, AVDictionary** target,
              OutputKind kind) {
    if (input)
        copyDictionary(input->metadata, target);
    if (audioStream)
        copyDictionary(audioStream->metadata, target);
    // Older names some containers use.
    for (const auto& [name, alias] : {std::pair{"artist", "author"}, std::pair{"date", "year"}})
        if (!av_dict_get(*target, name, nullptr, 0))
            if (const AVDictionaryEntry* entry = av_dict_get(*target, alias, nullptr, 0)) {
                // Copied out first, because adding to the dictionary can move its entries and
                // leave `entry` dangling.
                const std::string value = entry->value;
                av_dict_set(target, name, value.c_str(), 0);
                av_dict_set(target, alias, nullptr, 0);
            }
    // Numbers are looked up in the input again, since the copies above left them out of `target`.
    copyNumber(input, audioStream, "track", kTrackTotals, "TRACKTOTAL", target, kind);
    copyNumber(input, audioStream, "disc", kDiscTotals, "DISCTOTAL", target, kind);
}
