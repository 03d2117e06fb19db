// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayGainTags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

std::string r128GainText(double replayGainDb) {
    // The R128 reference is 5 LU below ReplayGain 2.0's; the value is a signed Q7.8.
    const double steps = std::round((replayGainDb - 5.0) * 256.0);
    return std::to_string(static_cast<int>(std::clamp(steps, -32768.0, 32767.0)));
}

void addReplayGainTags(const ReplayGainValues& values, AVDictionary** tags, OutputKind kind) {
    if (kind == OutputKind::Mp4)
        return;
    if (kind == OutputKind::OggOpus) {
        // RFC 7845 asks Opus files not to carry REPLAYGAIN_* beside R128_*, and has no peak.
        av_dict_set(tags, "R128_TRACK_GAIN", r128GainText(values.trackGain).c_str(), 0);
        if (values.albumGain)
            av_dict_set(tags, "R128_ALBUM_GAIN", r128GainText(*values.albumGain).c_str(), 0);
        return;
    }
    av_dict_set(tags, "REPLAYGAIN_TRACK_GAIN", replayGainText(values.trackGain).c_str(), 0);
    av_dict_set(tags, "REPLAYGAIN_TRACK_PEAK", replayPeakText(values.trackPeak).c_str(), 0);
    if (values.albumGain)
        av_dict_set(tags, "REPLAYGAIN_ALBUM_GAIN", replayGainText(*values.albumGain).c_str(), 0);
    if (values.albumPeak)
        av_dict_set(tags, "REPLAYGAIN_ALBUM_PEAK", replayPeakText(*values.albumPeak).c_str(), 0);
}
