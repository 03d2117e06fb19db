// SPDX-License-Identifier: GPL-3.0-or-later
#include "TagProperties.h"

#include <taglib/tpropertymap.h>

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

// Turns FFmpeg's tag names into TagLib's property names and builds the property map from them.
// propertiesOf runs each tag through propertyName, which tries the table of these pairs, then the
// lyrics names, and at last puts the key in capitals. Several FFmpeg names may share one property,
// so the order of the incoming list decides which value stays.
struct Name {
    const char* ffmpeg;
    const char* property;
};

// FFmpeg's generic names, the ID3v2 frame ids its demuxer passes through as they are, and
// the TXXX descriptions and MP4 freeform names MusicBrainz taggers use.
constexpr Name kNames[] = {
    {"title", "TITLE"},
    {"artist", "ARTIST"},
    {"album", "ALBUM"},
    {"album_artist", "ALBUMARTIST"},
    {"composer", "COMPOSER"},
    {"genre", "GENRE"},
    {"date", "DATE"},
    {"comment", "COMMENT"},
    {"description", "COMMENT"},
    {"compilation", "COMPILATION"},
    {"copyright", "COPYRIGHT"},
    {"publisher", "LABEL"},
    {"encoded_by", "ENCODEDBY"},
    {"language", "LANGUAGE"},
    {"grouping", "GROUPING"},
    {"track", "TRACKNUMBER"},
    {"disc", "DISCNUMBER"},
    {"album-sort", "ALBUMSORT"},
    {"artist-sort", "ARTISTSORT"},
    {"title-sort", "TITLESORT"},
    {"album_artist-sort", "ALBUMARTISTSORT"},
    {"composer-sort", "COMPOSERSORT"},
    {"TSRC", "ISRC"},
    {"TDOR", "ORIGINALDATE"},
    {"TORY", "ORIGINALDATE"},
    {"TCMP", "COMPILATION"},
    {"TBPM", "BPM"},
    {"TKEY", "INITIALKEY"},
    {"TMED", "MEDIA"},
    {"TEXT", "LYRICIST"},
    {"TPE3", "CONDUCTOR"},
    {"TPE4", "REMIXER"},
    {"TIT3", "SUBTITLE"},
    {"TSST", "DISCSUBTITLE"},
    {"TMOO", "MOOD"},
    {"TSO2", "ALBUMARTISTSORT"},
    {"TSOC", "COMPOSERSORT"},
    {"MusicBrainz Track Id", "MUSICBRAINZ_TRACKID"},
    {"MusicBrainz Album Id", "MUSICBRAINZ_ALBUMID"},
    {"MusicBrainz Artist Id", "MUSICBRAINZ_ARTISTID"},
    {"MusicBrainz Album Artist Id", "MUSICBRAINZ_ALBUMARTISTID"},
    {"MusicBrainz Release Group Id", "MUSICBRAINZ_RELEASEGROUPID"},
    {"MusicBrainz Release Track Id", "MUSICBRAINZ_RELEASETRACKID"},
    {"MusicBrainz Work Id", "MUSICBRAINZ_WORKID"},
    {"MusicBrainz Album Type", "RELEASETYPE"},
    {"MusicBrainz Album Status", "RELEASESTATUS"},
    {"MusicBrainz Album Release Country", "RELEASECOUNTRY"},
    {"Acoustid Id", "ACOUSTID_ID"},
    {"Acoustid Fingerprint", "ACOUSTID_FINGERPRINT"},
};

} // namespace

// The table is searched from the top without regard to case, so "tsrc" and "TSRC" both give ISRC.
// A name with no entry, such as "mykey", comes out as "MYKEY".
std::string propertyName(const std::string& key) {
    for (const Name& name : kNames)
        if (strcasecmp(key.c_str(), name.ffmpeg) == 0)
            return name.property;
    // FFmpeg names unsynchronised lyrics by their language ("lyrics-eng").
    if (strncasecmp(key.c_str(), "lyrics", 6) == 0 && (key.size() == 6 || key[6] == '-'))
        return "LYRICS";
    std::string upper = key;
    // toupper is undefined for negative values, which the bytes of UTF-8 text can be where char is
    // signed; hence the cast.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

TagLib::PropertyMap propertiesOf(const TagList& tags) {
    TagLib::PropertyMap properties;
    for (const auto& [key, value] : tags) {
        // An empty value is passed over before it can claim the property, so a later tag with text
        // still gets in. With "comment" empty and "description" set, COMMENT takes the
        // description.
        if (key.empty() || value.empty())
            continue;
        // TagLib reads a std::string as Latin-1 unless told otherwise, which would garble names
        // and values outside ASCII.
        const TagLib::String name(propertyName(key), TagLib::String::UTF8);
        // The first of two tags that come to the same property wins, as the container's
        // tag wins over the stream's.
        if (!properties.contains(name))
            properties.insert(name,
                              TagLib::StringList(TagLib::String(value, TagLib::String::UTF8)));
    }
    return properties;
}
