// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each input of a merge begins in the merged file: one chapter per input, titled
// from its title tag or else its file name, and how each kind of output keeps them.
// Matroska and MP4 get them from FFmpeg's muxer; MP3 (ID3 CHAP frames), FLAC and Ogg
// (CHAPTERxxx comments) get them in the TagLib pass, since FFmpeg's FLAC muxer writes none
// and its Ogg muxer misplaces the seconds of the comments it writes.

#include "OutputKind.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <string>
#include <vector>

struct Chapter {
    std::int64_t start = 0; // in the list's time base, from the merged file's first sample
    std::string title;
    std::string performer; // the input's artist, or empty
};

struct ChapterList {
    AVRational timeBase{1, 1000};
    std::int64_t end = 0; // where the last chapter ends: the merged file's length
    std::vector<Chapter> chapters;
    std::string album;       // of the first input, or empty
    std::string albumArtist; // of the first input (its artist where it has none), or empty

    bool empty() const { return chapters.empty(); }
    // Where chapter `index` ends: the next one's start, or the list's end.
    std::int64_t endOf(std::size_t index) const {
        return index + 1 < chapters.size() ? chapters[index + 1].start : end;
    }
    // `value` of the time base in milliseconds, to the nearest.
    std::int64_t milliseconds(std::int64_t value) const;
};

// The chapter of input `path` open as `input`, starting at `start`: its title tag (on the
// container, else on its audio stream) or else its file name without the extension.
Chapter chapterOf(const AVFormatContext* input, int audioStreamIndex, const std::string& path,
                  std::int64_t start);
// Takes the album and its artist from the first input.
void takeAlbumOf(ChapterList& list, const AVFormatContext* input, int audioStreamIndex);

// Whether FFmpeg's muxer writes the chapters of a `kind` output; the TagLib pass writes
// those of MP3, FLAC and Ogg, WAV and WMA hold none.
bool muxerWritesChapters(OutputKind kind);
// After the header, before the trailer (both muxers write chapters they get then, and
// none they got before the header change): gives the muxer of a Matroska or MP4 output
// the chapters of `list`.
int setMuxerChapters(AVFormatContext* output, OutputKind kind, const ChapterList& list);
