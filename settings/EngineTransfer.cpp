// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTransfer.h"

#include "AVConvert.h"
#include "CodecTables.h"
#include "ConversionSettings.h"

// Fills the engine's targets field by field from the record, turning its texts into numbers and
// codec ids on the way. Frame rate and codec ids are set only when their text has a table row, so
// the engine's earlier value can survive there.
void transferToEngine(const ConversionSettings& settings, AVConvert& engine) {
    engine.videoOutputEnabled = !settings.audioOnly;
    engine.thumbnailMode = settings.writeThumbnail ? 1 : -1;
    engine.videoBitRate = settings.videoBitRate;
    engine.targetHeight = settings.frameHeight;
    engine.targetWidth = settings.frameWidth;
    if (const auto rate = frameRateFromText(settings.frameRateText))
        engine.targetFrameRate = *rate;
    engine.audioBitRate = settings.audioBitRate;
    engine.channels = settings.channels;
    engine.sampleRate = settings.sampleRate;
    engine.splitLongFiles = settings.splitLongFiles;
    engine.trimSilence = settings.trimSilence;
    engine.audioQuality = settings.audioQuality;
    // Assigned for every text, unlike the codec ids: one that names no depth resets it to 0.
    engine.sampleBits = sampleBitsFromText(settings.audioCodecText);
    engine.copySound = settings.audioCodecText == "Copy";
    if (const auto codec = videoCodecFromText(settings.videoCodecText))
        engine.videoCodecId = *codec;
    if (const auto codec = audioCodecFromText(settings.audioCodecText))
        engine.audioCodecId = *codec;
    // Normalisation is switched off below in the engine's options only, so the record keeps the
    // user's choice.
    engine.loudness = settings.loudness;
    // A copy keeps the sound as it is; the settings dialog greys normalisation out for it.
    if (engine.copySound)
        engine.loudness.normalise = false;
}
