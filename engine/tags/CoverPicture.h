// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of an input as FFmpeg's demuxers hand them over: an attached-picture
// stream (MP3 APIC, FLAC PICTURE, MP4 covr, WMA WM/Picture, an Ogg METADATA_BLOCK_PICTURE,
// an image attached to a Matroska file), with the bytes exactly as stored.

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <string>
#include <vector>

struct CoverPicture {
    std::vector<std::uint8_t> data;
    std::string mimeType;    // "image/jpeg", "image/png", ...
    int type = 3;            // ID3v2 / FLAC picture type; 3: front cover
    std::string description; // may be empty
    int width = 0;
    int height = 0;
};

// Every picture attached to the input (front, back, artist, ...), the front cover first,
// the others in the order the input holds them.
std::vector<CoverPicture> findPictures(const AVFormatContext* input);
