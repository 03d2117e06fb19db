// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaExtensions.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr MediaExtension kExtensions[] = {
    // Sound-only files.
    {"aac", "audio/aac", true},
    {"ac3", "audio/ac3", true},
    {"aiff", "audio/x-aiff", true},
    {"aif", "audio/x-aiff", true},
    {"aifc", "audio/x-aifc", true},
    {"ape", "audio/x-ape", true},
    {"cue", "application/x-cue", true},
    {"mpa", "", true},
    {"au", "audio/basic", true},
    {"flac", "audio/flac", true},
    {"mp3", "audio/mpeg", true},
    {"mp2", "audio/mp2", true},
    // Ogg files are told apart by their content; the name alone gives all of these.
    {"ogg", "audio/ogg;audio/x-vorbis+ogg;audio/x-flac+ogg;audio/x-speex+ogg", true},
    {"oga", "audio/ogg;audio/x-vorbis+ogg;audio/x-flac+ogg;audio/x-speex+ogg", true},
    {"opus", "audio/x-opus+ogg", true},
    {"ra", "audio/vnd.rn-realaudio", true},
    {"ram", "application/ram", true},
    // Newer MIME databases name WAV and AVI files by their registered types and keep the
    // older names as aliases; older ones the other way round. Both are listed.
    {"wav", "audio/x-wav;audio/vnd.wave", true},
    {"cda", "", true},
    {"m4a", "audio/mp4", true},
    {"wma", "audio/x-ms-wma", true},
    {"wv", "audio/x-wavpack", true},
    {"mpc", "audio/x-musepack", true},
    {"mka", "audio/x-matroska", true},
    // Videos, and other files with sound in them.
    {"flv", "video/x-flv", false},
    {"swf", "application/vnd.adobe.flash.movie", false},
    {"mov", "video/quicktime", false},
    {"qt", "video/quicktime", false},
    {"avi", "video/x-msvideo;video/vnd.avi", false},
    {"mpg", "video/mpeg", false},
    {"mpeg", "video/mpeg", false},
    // Camcorder MOD video; shared-mime-info takes the name for a tracker module.
    {"mod", "audio/x-mod", false},
    {"tod", "", false},
    {"mts", "video/mp2t", false},
    {"ts", "video/mp2t", false},
    {"m2ts", "video/mp2t", false},
    {"m2t", "video/mp2t", false},
    {"nut", "", false},
    {"h264", "", false},
    {"nsv", "video/x-nsv", false},
    {"dv", "video/dv", false},
    {"rm", "application/vnd.rn-realmedia", false},
    {"rmvb", "application/vnd.rn-realmedia", false},
    {"vob", "video/mpeg", false},
    {"dat", "", false},
    {"mkv", "video/x-matroska", false},
    {"webm", "video/webm", false},
    {"mp4", "video/mp4", false},
    {"m4v", "video/mp4", false},
    {"3gp", "video/3gpp", false},
    {"3g2", "video/3gpp2", false},
    {"3gpp", "video/3gpp", false},
    {"asf", "application/vnd.ms-asf", false},
    {"wmv", "video/x-ms-wmv", false},
    {"wm", "", false},
};

} // namespace

// The span points into the constant table, so it stays valid for the whole run and keeps the
// table's order.
std::span<const MediaExtension> mediaExtensions() {
    return kExtensions;
}

// Cuts one piece off the front per pass. A row with an empty text gives an empty vector, not one
// empty type.
std::vector<std::string> mimeTypesOf(const MediaExtension& entry) {
    std::vector<std::string> types;
    std::string_view rest = entry.mimeTypes;
    while (!rest.empty()) {
        // The last piece has no ";" after it; find then gives npos, and the minimum turns that
        // into the length of what remains.
        const size_t end = std::min(rest.find(';'), rest.size());
        types.emplace_back(rest.substr(0, end));
        // Skips the piece and its ";". After the last piece there is no ";" to skip, and removing
        // more than the view holds is undefined: for "audio/aac" end is 9, so the minimum of 10
        // and 9 empties the view and ends the loop.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return types;
}

std::vector<std::string> desktopMimeTypes() {
    std::vector<std::string> types;
    for (const MediaExtension& entry : kExtensions) {
        // The flag is needed besides the "audio/" test below: "mod" has the type audio/x-mod but
        // is a video row.
        if (!entry.audio)
            continue;
        // Sound-only rows can still carry other types, such as application/x-cue for "cue", which
        // the prefix test drops. The search drops repeats: "aiff" and "aif" both give
        // audio/x-aiff, which is added once, at its first place.
        for (const std::string& type : mimeTypesOf(entry))
            if (type.starts_with("audio/") &&
                std::find(types.begin(), types.end(), type) == types.end())
                types.push_back(type);
    }
    return types;
}
