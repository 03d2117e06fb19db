// SPDX-License-Identifier: GPL-3.0-or-later
#include "SavedDialogChoices.h"

#include "ConversionSettings.h"
#include "SettingsText.h"

SavedDialogChoices& savedDialogChoices() {
    static SavedDialogChoices choices;
    return choices;
}

void acceptDialogChoices(const SavedDialogChoices& shown, ConversionSettings& settings,
                         SavedDialogChoices& saved) {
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
    settings.audioCodecText = shown.encoderText;

    const std::int32_t profileId = settings.profileId;
    saved = shown;
    saved.profileId = profileId;
}
