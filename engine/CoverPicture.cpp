// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverPicture.h"

#include <cstring>
#include <iterator>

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
// Index of "Cover (front)" in kPictureTypes. The position in that table is the type number itself,
// so reordering or inserting entries would change the types reported.
constexpr int kFrontCover = 3;

// The text returned belongs to the stream's metadata, so it must be copied if it is to outlive the
// input.
const char* tag(const AVStream* stream, const char* key) {
    const AVDictionaryEntry* entry = av_dict_get(stream->metadata, key, nullptr, 0);
    return entry ? entry->value : nullptr;
}

// Without a type the picture is taken as the front cover: it is the one a player shows.
int pictureType(const AVStream* stream) {
    // The match is exact and case-sensitive: "Cover (back)" gives 4, while a free-text comment
    // matches nothing and falls through to the front cover.
    if (const char* name = tag(stream, "comment"))
        for (int i = 0; i < static_cast<int>(std::size(kPictureTypes)); ++i)
            if (std::strcmp(name, kPictureTypes[i]) == 0)
                return i;
    return kFrontCover;
}

// A MIME type stored with the stream wins over the one derived from its codec; a codec not listed
// here is reported as JPEG.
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

std::optional<CoverPicture> findCoverPicture(const AVFormatContext* input) {
    if (!input)
        return std::nullopt;
    const AVStream* chosen = nullptr;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        // Skipping empty pictures here means a returned CoverPicture has at least one byte of
        // data.
        if (!(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) || stream->attached_pic.size <= 0)
            continue;
        // The first picture stands until a front cover turns up, and the first front cover is
        // final: types 4, 3, 3 choose the second stream.
        if (!chosen || (pictureType(stream) == kFrontCover && pictureType(chosen) != kFrontCover))
            chosen = stream;
    }
    if (!chosen)
        return std::nullopt;
    CoverPicture picture;
    const AVPacket& packet = chosen->attached_pic;
    // Copies the bytes, so the result stays valid after the input is closed.
    picture.data.assign(packet.data, packet.data + packet.size);
    picture.mimeType = mimeTypeOf(chosen);
    picture.type = pictureType(chosen);
    if (const char* title = tag(chosen, "title"))
        picture.description = title;
    picture.width = chosen->codecpar->width;
    picture.height = chosen->codecpar->height;
    return picture;
}
