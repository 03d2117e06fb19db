// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConversionSettings.h"

#include "OutputProfile.h"

// Holds the shared output choices and fills them from the built-in defaults or a chosen profile.
// The record is created on the first call and lives until the process ends; callers get a
// reference, so a change is seen by all of them.
ConversionSettings& conversionSettings() {
    static ConversionSettings settings;
    return settings;
}

void applyStartupDefaults(ConversionSettings& settings) {
    settings.profileId = kProfileMp3;
    settings.audioOnly = true;
    settings.audioBitRate = 128000;
    settings.channels = 2;
    settings.sampleRate = 44100;
    settings.audioQuality = -1;
    settings.audioCodecText = "MP3";
    settings.splitLongFiles = true;
    settings.jobs = 0;
}

bool selectProfileAt(ConversionSettings& settings, int position) {
    // Looked up before the first assignment, so a bad position cannot leave a half-changed record.
    const OutputProfile* profile = profileAtPosition(position);
    if (!profile)
        return false;
    settings.profileId = profile->profileId;
    settings.audioOnly = true;
    settings.writeThumbnail = false;
    settings.audioBitRate = profile->audioBitRate;
    settings.channels = profile->channels;
    settings.sampleRate = profile->sampleRate;
    settings.audioQuality = profile->quality;
    settings.audioCodecText = std::string(profile->selectionEncoder);
    return true;
}
