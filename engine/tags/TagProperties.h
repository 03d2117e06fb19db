// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tags of an output, as FFmpeg's demuxers name them, in TagLib's property names, so
// TagLib writes each into its container's standard frame or atom (ID3v2 COMM, USLT, TCMP,
// TSRC, TDOR, UFID; MP4's ----:com.apple.iTunes: items) instead of the generic TXXX frame
// FFmpeg's muxers fall back on.

#include <string>
#include <utility>
#include <vector>

// Declared only: the headers of the outputs' tags stay free of TagLib's, which only the
// engine's own files read.
namespace TagLib {
class PropertyMap;
}

using TagList = std::vector<std::pair<std::string, std::string>>;

// The property name TagLib knows for the FFmpeg tag `key` ("album_artist": ALBUMARTIST,
// "TSRC": ISRC, "MusicBrainz Album Id": MUSICBRAINZ_ALBUMID, "lyrics-eng": LYRICS);
// otherwise the key in capitals.
std::string propertyName(const std::string& key);

TagLib::PropertyMap propertiesOf(const TagList& tags);
