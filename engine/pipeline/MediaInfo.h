// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the probe reads about a media file: duration, the chosen streams and their
// formats. Apart from the target parameters of a run, which share some names.

#include <cstdint>

struct MediaInfo {
    int videoStreamIndex = -1; // the last video stream (never a cover), -1 when none
    int audioStreamIndex = -1; // the last audio stream, -1 when none
    std::int64_t startSeconds = 0;
    std::int64_t durationSeconds = 0;      // whole seconds, negative when unknown
    std::int64_t durationMicroseconds = 0; // as FFmpeg reports it
    int videoCodecId = 0;
    int audioCodecId = 0;
    std::int64_t videoBitRate = 0;
    int videoHeight = 0;
    int videoWidth = 0;
    double frameRate = 0; // whole frames per second
    int frameRateDen = 0;
    int frameRateNum = 0;
    std::int64_t audioBitRate = 0;
    int sampleRate = 0;
    int channels = 0;
};
