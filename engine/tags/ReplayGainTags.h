// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ReplayGain values as the tags of an output: REPLAYGAIN_TRACK_GAIN "-5.00 dB",
// REPLAYGAIN_TRACK_PEAK "0.070795" and the album pair. FFmpeg's muxers write them as an
// ID3v2 TXXX frame (MP3), an extended content descriptor (WMA) and Vorbis comments (FLAC,
// Vorbis). Opus carries R128_TRACK_GAIN and R128_ALBUM_GAIN instead (RFC 7845): whole
// 1/256 dB steps against the EBU R128 reference of -23 LUFS, on top of the header's
// output gain, which stays 0 so players without ReplayGain play the sound as it is. MP4
// takes them as freeform items, written with TagLib (FileTags).

#include "LoudnessPlan.h"
#include "OutputKind.h"

extern "C" {
#include <libavutil/dict.h>
}

#include <string>

std::string replayGainText(double gainDb);
std::string replayPeakText(double peak);

// R128_*_GAIN for a ReplayGain 2.0 gain (against -18 LUFS): "-1280" for -5 dB - 5 dB.
std::string r128GainText(double replayGainDb);

// The tags FFmpeg's muxer writes for `kind`; nothing for MP4.
void addReplayGainTags(const ReplayGainValues& values, AVDictionary** tags,
                       OutputKind kind = OutputKind::Other);
