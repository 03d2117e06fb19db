// SPDX-License-Identifier: GPL-3.0-or-later
#include "SavedDialogChoices.h"

#include "ConversionSettings.h"
#include "SettingsText.h"

// Remembers the texts last accepted in the settings dialog and turns them into conversion
// settings. acceptDialogChoices converts and stores them; choicesInForce repeats that conversion
// on a copy to see whether the texts still describe the current settings. The record returned here
// is created on the first call and shared by later callers.
SavedDialogChoices& savedDialogChoices() {
    static SavedDialogChoices choices;
    return choices;
}

void acceptDialogChoices(const SavedDialogChoices& shown, ConversionSettings& settings,
                         SavedDialogChoices& saved) {
    // Width and height change together or not at all.
    if (const auto size = sizeFromText(shown.resolutionText)) {
        settings.frameWidth = size->width;
        settings.frameHeight = size->height;
    }
    settings.frameRateText = shown.frameRateText;
    settings.videoBitRate = rateFromText(shown.videoBitRateText);
    settings.videoCodecText = shown.videoCodecText;
    settings.sampleRate = rateFromText(shown.sampleRateText);
    if (const auto channels = channelsFromText(shown.channelText))
        settings.channels = *channels;
    settings.audioBitRate = rateFromText(shown.audioBitRateText);
    // One text feeds both the bit rate and the quality, since the dialog's rate list can hold
    // either kind.
    settings.audioQuality = qualityFromText(shown.audioBitRateText);
    settings.audioCodecText = shown.encoderText;

    const std::int32_t profileId = settings.profileId;
    saved = shown;
    // Must follow the copy above, which brings along the profileId of `shown`.
    saved.profileId = profileId;
}

bool choicesInForce(const SavedDialogChoices& saved, const ConversionSettings& settings) {
    if (saved.profileId == 0 || saved.profileId != settings.profileId)
        return false;
    // The trial works on copies, so neither the real settings nor the remembered texts change.
    ConversionSettings accepted = settings;
    SavedDialogChoices unused;
    acceptDialogChoices(saved, accepted, unused);
    // Only the audio fields decide; differing video values do not make the texts stale.
    return accepted.audioBitRate == settings.audioBitRate &&
           accepted.sampleRate == settings.sampleRate && accepted.channels == settings.channels &&
           accepted.audioQuality == settings.audioQuality &&
           accepted.audioCodecText == settings.audioCodecText;
}
