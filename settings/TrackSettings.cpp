// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrackSettings.h"

#include "ConversionSettings.h"
#include "IniFile.h"

namespace {

// Stores two switches of ConversionSettings as "1" or "0". Reading assigns both outright, so a
// missing entry turns a switch off even if it was on before.
constexpr char kSection[] = "Tracks";

} // namespace

void readTrackSettings(const IniFile& file, ConversionSettings& settings) {
    settings.trimSilence = file.value(kSection, "TrimSilence") == "1";
    settings.hiddenTrack = file.value(kSection, "HiddenTrack") == "1";
}

bool writeTrackSettings(const IniFile& file, const ConversionSettings& settings) {
    // If the first write fails, the second is not tried.
    return file.setValue(kSection, "TrimSilence", settings.trimSilence ? "1" : "0") &&
           file.setValue(kSection, "HiddenTrack", settings.hiddenTrack ? "1" : "0");
}
