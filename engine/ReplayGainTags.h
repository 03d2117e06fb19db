// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ReplayGain values as the tags of an output: REPLAYGAIN_TRACK_GAIN "-5.00 dB",
// REPLAYGAIN_TRACK_PEAK "0.070795" and the album pair. FFmpeg's muxers write them as an
// ID3v2 TXXX frame (MP3) and as an extended content descriptor (WMA).

#include "LoudnessPlan.h"

extern "C" {
#include <libavutil/dict.h>
}

#include <string>

std::string replayGainText(double gainDb);
std::string replayPeakText(double peak);

void addReplayGainTags(const ReplayGainValues& values, AVDictionary** tags);
