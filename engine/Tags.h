// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

// Copies title, artist, album, copyright, comment, date, track and genre of an input
// into `target`. Ogg and FLAC keep them on the audio stream, so the stream is asked
// for every tag the container lacks.
void copyTags(const AVFormatContext* input, const AVStream* audioStream, AVDictionary** target);
