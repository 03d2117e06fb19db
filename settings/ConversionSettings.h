// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output choices shared by every task of a run. One process-wide record, read and
// written on the user-interface thread only. Each start begins from the built-in defaults,
// then the settings file's sections put back what they remember (EncodingSettings.h, ...).

#include "Loudness.h"
#include "OutputRules.h"

#include <cstdint>
#include <string>

struct ConversionSettings {
    std::int32_t profileId = 0;
    std::int32_t audioBitRate = 0;  // bits per second
    std::int32_t sampleRate = 0;    // Hz
    std::int32_t channels = 0;      // 0: the source's
    std::int32_t audioQuality = -1; // VBR level, Vorbis quality, FLAC level; -1: a bit rate
    std::int32_t videoBitRate = 0;  // bits per second
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    std::string frameRateText;
    std::string videoCodecText;
    std::string audioCodecText;
    bool audioOnly = false;
    bool writeThumbnail = false;
    // ReplayGain tags and normalisation; the window reads and writes them in the settings
    // file (LoudnessSettings.h), apart from the rest of the record.
    LoudnessOptions loudness;
    // Where outputs go and what they are called; the default is the flat output folder.
    OutputRules outputRules;
    // A long task is encoded in chunks on the cores the run leaves free; off, every task
    // runs on one encoder, bit for bit what one encoder writes.
    bool splitLongFiles = true;
    // Files a conversion converts at once (1: one after another); 0: as many as the machine
    // has cores for (defaultJobs). The window keeps it in the settings file.
    int jobs = 0;
    // Silence at each task's start and end left out; a cue sheet's hidden track taken as
    // track 0. The window keeps them in the settings file (TrackSettings.h).
    bool trimSilence = false;
    bool hiddenTrack = false;
};

// The one record of the process.
ConversionSettings& conversionSettings();

// MP3 at 128000 bit/s, 44100 Hz, stereo, long tasks split, files converted at once as the
// cores allow; the other fields keep their values.
void applyStartupDefaults(ConversionSettings& settings);

// The profile selector moved to `position`: the record takes that profile's audio
// values and encoder. Video fields and the dialog's remembered texts stay as they are.
// False, with nothing changed, for a position that holds no profile.
bool selectProfileAt(ConversionSettings& settings, int position);
