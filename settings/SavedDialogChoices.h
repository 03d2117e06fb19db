// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the settings dialog showed at its last OK, and the profile they belong to.
// One process-wide record; the window keeps its audio texts in the settings file
// (EncodingSettings.h).

#include <cstdint>
#include <string>

struct ConversionSettings;

struct SavedDialogChoices {
    std::int32_t profileId = 0; // 0: no OK yet
    std::string audioBitRateText;
    std::string sampleRateText;
    std::string channelText;
    std::string videoBitRateText;
    std::string resolutionText;
    std::string frameRateText;
    std::string videoCodecText;
    std::string encoderText;
};

// The one record of the process.
SavedDialogChoices& savedDialogChoices();

// What the settings dialog's OK does with the eight texts it shows (`shown`; its
// profileId is not read): turns them into the record's numbers through the text
// rules, keeping a field whose rule gives no value, and remembers them for the
// record's current profile.
void acceptDialogChoices(const SavedDialogChoices& shown, ConversionSettings& settings,
                         SavedDialogChoices& saved);

// True when `saved` belongs to the record's profile and its texts still give the record's
// values: a profile switch since that OK has put the profile's defaults in their place,
// and the dialog must then show those instead of the remembered texts.
bool choicesInForce(const SavedDialogChoices& saved, const ConversionSettings& settings);
