// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayGainTags.h"

#include <cstdio>

// Formats gain and peak values as fixed-precision text and stores them as dictionary tags; the
// track pair is written on every call, each album tag only if its value is present.
std::string replayGainText(double gainDb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f dB", gainDb);
    return text;
}

std::string replayPeakText(double peak) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", peak);
    return text;
}

void addReplayGainTags(const ReplayGainValues& values, AVDictionary** tags) {
    // Flags of 0 replace an existing entry and copy the temporary text.
    av_dict_set(tags, "REPLAYGAIN_TRACK_GAIN", replayGainText(values.trackGain).c_str(), 0);
    av_dict_set(tags, "REPLAYGAIN_TRACK_PEAK", replayPeakText(values.trackPeak).c_str(), 0);
    if (values.albumGain)
        av_dict_set(tags, "REPLAYGAIN_ALBUM_GAIN", replayGainText(*values.albumGain).c_str(), 0);
    if (values.albumPeak)
        av_dict_set(tags, "REPLAYGAIN_ALBUM_PEAK", replayPeakText(*values.albumPeak).c_str(), 0);
}
