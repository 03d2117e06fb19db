// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverPicture.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace {

// FFmpeg names an attached picture's ID3v2 / FLAC type in its "comment" tag.
constexpr const char* kPictureTypes[] = {
    "Other",
    "32x32 pixels 'file icon'",
    "Other file icon",
    "Cover (front)",
    "Cover (back)",
    "Leaflet page",
    "Media (e.g. label side of CD)",
    "Lead artist/lead performer/soloist",
    "Artist/performer",
    "Conductor",
    "Band/Orchestra",
    "Composer",
    "Lyricist/text writer",
    "Recording Location",
    "During recording",
    "During performance",
    "Movie/video screen capture",
    "A bright coloured fish",
    "Illustration",
    "Band/artist logotype",
    "Publisher/Studio logotype",
};
// These are positions in kPictureTypes as well as ID3v2 / FLAC type numbers, so the table's order
// must not change: entry 3 is "Cover (front)" and entry 4 "Cover (back)".
constexpr int kFrontCover = 3;
constexpr int kBackCover = 4;

// The returned text belongs to the stream's dictionary, so callers copy what they keep; a missing
// key gives null. With no flags set, the key matches whole and in any case.
const char* tag(const AVStream* stream, const char* key) {
    const AVDictionaryEntry* entry = av_dict_get(stream->metadata, key, nullptr, 0);
    return entry ? entry->value : nullptr;
}

// Without a type the picture is taken as the front cover: it is the one a player shows.
// A Matroska attachment says only its file name ("cover.jpg", "back.jpg").
int pictureType(const AVStream* stream) {
    // The position of the matching text is the type itself: "Conductor" gives 9. The match is
    // exact, and a comment that is no type name falls through to the file name.
    if (const char* name = tag(stream, "comment"))
        for (int i = 0; i < static_cast<int>(std::size(kPictureTypes)); ++i)
            if (std::strcmp(name, kPictureTypes[i]) == 0)
                return i;
    // Only the first four letters count, in either case, so "Back.PNG" gives 4.
    if (const char* file = tag(stream, "filename"); file && strncasecmp(file, "back", 4) == 0)
        return kBackCover;
    return kFrontCover;
}

// The type the container states wins; the codec decides only where there is none, and an unlisted
// codec counts as JPEG.
std::string mimeTypeOf(const AVStream* stream) {
    if (const char* mime = tag(stream, "mimetype"))
        return mime;
    switch (stream->codecpar->codec_id) {
    case AV_CODEC_ID_MJPEG:
        return "image/jpeg";
    case AV_CODEC_ID_PNG:
        return "image/png";
    case AV_CODEC_ID_BMP:
        return "image/bmp";
    case AV_CODEC_ID_GIF:
        return "image/gif";
    case AV_CODEC_ID_WEBP:
        return "image/webp";
    case AV_CODEC_ID_TIFF:
        return "image/tiff";
    default:
        return "image/jpeg";
    }
}

} // namespace

std::vector<CoverPicture> findPictures(const AVFormatContext* input) {
    std::vector<CoverPicture> pictures;
    if (!input)
        return pictures;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        // The disposition marks a still picture held in the stream itself, so no packet has to be
        // read from the input to get it.
        if (!(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) || stream->attached_pic.size <= 0)
            continue;
        CoverPicture picture;
        const AVPacket& packet = stream->attached_pic;
        // A copy, since the packet's bytes belong to the input and the pictures may outlive it.
        picture.data.assign(packet.data, packet.data + packet.size);
        picture.mimeType = mimeTypeOf(stream);
        picture.type = pictureType(stream);
        if (const char* title = tag(stream, "title"))
            picture.description = title;
        picture.width = stream->codecpar->width;
        picture.height = stream->codecpar->height;
        pictures.push_back(std::move(picture));
    }
    // The first front cover leads: it is the one a player that shows one picture takes.
    const auto front = std::find_if(pictures.begin(), pictures.end(),
                                    [](const CoverPicture& p) { return p.type == kFrontCover; });
    // Rotating only up to and including the front cover moves the ones before it back by one and
    // keeps their order: types 4, 8, 3, 3 become 3, 4, 8, 3. A swap would put the 4 behind the 8.
    if (front != pictures.end())
        std::rotate(pictures.begin(), front, front + 1);
    return pictures;
}
