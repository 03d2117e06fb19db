// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTransfer.h"
#include "AVConvert.h"
#include "ConversionSettings.h"
#include "OutputProfile.h"
#include "SavedDialogChoices.h"

#include <gtest/gtest.h>

namespace {

// Checks how the settings record is carried into the conversion engine. The record is filled by
// selecting a profile, by accepting dialog texts or by hand; transferToEngine then runs and the
// engine's fields are compared. Numbers are copied as they stand, while codec and frame-rate texts
// are looked up, and a text without a match leaves the engine's value alone. That is why the tests
// give the engine earlier values first where this matters.
TEST(EngineTransfer, BothProfilesReachTheEngine) {
    const struct {
        int position;
        AVCodecID codec;
    } cases[] = {{0, AV_CODEC_ID_MP3}, {1, AV_CODEC_ID_WMAV2}};
    for (const auto& c : cases) {
        ConversionSettings settings;
        applyStartupDefaults(settings);
        ASSERT_TRUE(selectProfileAt(settings, c.position));
        AVConvert engine;
        // What a probe may have left behind.
        engine.videoOutputEnabled = true;
        // These values differ from what the audio profiles should produce, so a field the transfer
        // forgot would still show them below.
        engine.thumbnailMode = 1;
        engine.videoBitRate = 900000;
        engine.targetWidth = 640;
        engine.targetHeight = 480;
        engine.targetFrameRate = 29.97;
        engine.videoCodecId = AV_CODEC_ID_H264;
        engine.audioCodecId = AV_CODEC_ID_AAC;
        transferToEngine(settings, engine);
        EXPECT_FALSE(engine.videoOutputEnabled);
        // -1 is thumbnails off; the last test gets 1 when they are asked for.
        EXPECT_EQ(engine.thumbnailMode, -1);
        EXPECT_EQ(engine.videoBitRate, 0);
        EXPECT_EQ(engine.targetWidth, 0);
        EXPECT_EQ(engine.targetHeight, 0);
        EXPECT_EQ(engine.targetFrameRate, 29.97); // empty texts match no row
        EXPECT_EQ(engine.videoCodecId, AV_CODEC_ID_H264);
        EXPECT_EQ(engine.audioCodecId, c.codec);
        EXPECT_EQ(engine.audioBitRate, 128000);
        EXPECT_EQ(engine.sampleRate, 44100);
        EXPECT_EQ(engine.channels, 2);
    }
}

// What each profile hands the engine on selection, and what the choices beyond a bit rate
// become: quality levels, the source's rate and layout, a sample depth.
TEST(EngineTransfer, EveryProfileAndItsChoicesReachTheEngine) {
    const struct {
        int profileId;
        // The encoder text alone decides whether the dialog step runs, so a row gives all four
        // texts or none.
        const char* bitRate; // dialog texts; nullptr: the profile's defaults
        const char* sampleRate;
        const char* channel;
        const char* encoder;
        AVCodecID codec;
        // Bit rate and quality exclude each other: 128 kbps gives 128000 and -1, while "V2 (~190
        // kbps)" gives 0 and 2, the 190 being ignored. WAV has neither, so 0 and -1. Rate and
        // channels of 0 mean the same as the source, and a depth of 0 means none was asked for.
        int bits, quality, rate, channels, depth;
    } cases[] = {
        {kProfileMp3, nullptr, nullptr, nullptr, nullptr, AV_CODEC_ID_MP3, 128000, -1, 44100, 2, 0},
        {kProfileMp3, "V2 (~190 kbps)", "48000 Hz", "1 Channel Mono", "MP3", AV_CODEC_ID_MP3, 0, 2,
         48000, 1, 0},
        {kProfileAac, nullptr, nullptr, nullptr, nullptr, AV_CODEC_ID_AAC, 192000, -1, 44100, 2, 0},
        {kProfileAac, "96 kbps", "Same as source", "Same as source", "AAC", AV_CODEC_ID_AAC, 96000,
         -1, 0, 0, 0},
        {kProfileOpus, nullptr, nullptr, nullptr, nullptr, AV_CODEC_ID_OPUS, 128000, -1, 48000, 2,
         0},
        {kProfileVorbis, nullptr, nullptr, nullptr, nullptr, AV_CODEC_ID_VORBIS, 0, 5, 44100, 2, 0},
        {kProfileVorbis, "Quality 10 (~500 kbps)", "22050 Hz", "1 Channel Mono", "Vorbis",
         AV_CODEC_ID_VORBIS, 0, 10, 22050, 1, 0},
        {kProfileFlac, nullptr, nullptr, nullptr, nullptr, AV_CODEC_ID_FLAC, 0, 5, 0, 0, 0},
        {kProfileFlac, "Level 8", "96000 Hz", "2 Channel Stereo", "FLAC 24 bit", AV_CODEC_ID_FLAC,
         0, 8, 96000, 2, 24},
        {kProfileWav, nullptr, nullptr, nullptr, nullptr, AV_CODEC_ID_PCM_S16LE, 0, -1, 0, 0, 16},
        {kProfileWav, "", "44100 Hz", "Same as source", "WAV 24 bit", AV_CODEC_ID_PCM_S24LE, 0, -1,
         44100, 0, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.profileId) + " " + (c.encoder ? c.encoder : "defaults"));
        ConversionSettings settings;
        applyStartupDefaults(settings);
        // Profile ids and selector positions are separate numbers, so the id is looked up first.
        // The result is used unchecked: each id in the table must belong to a known profile.
        ASSERT_TRUE(selectProfileAt(settings, profileById(c.profileId)->selectorPosition));
        if (c.encoder) {
            SavedDialogChoices shown, saved;
            shown.audioBitRateText = c.bitRate;
            shown.sampleRateText = c.sampleRate;
            shown.channelText = c.channel;
            shown.encoderText = c.encoder;
            // Turns the texts into numbers in the settings, replacing the profile's defaults;
            // "FLAC 24 bit", for example, yields both the codec and the depth of 24. What lands in
            // saved is not checked here.
            acceptDialogChoices(shown, settings, saved);
        }
        AVConvert engine;
        transferToEngine(settings, engine);
        EXPECT_EQ(engine.audioCodecId, c.codec);
        EXPECT_EQ(engine.audioBitRate, c.bits);
        EXPECT_EQ(engine.audioQuality, c.quality);
        EXPECT_EQ(engine.sampleRate, c.rate);
        EXPECT_EQ(engine.channels, c.channels);
        EXPECT_EQ(engine.sampleBits, c.depth);
    }
}

TEST(EngineTransfer, VideoFieldsAndUnknownTexts) {
    ConversionSettings settings;
    // No profile is selected here; the record is filled by hand, and clearing this flag is what
    // turns the engine's video output on.
    settings.audioOnly = false;
    settings.writeThumbnail = true;
    settings.videoBitRate = 512000;
    settings.frameWidth = 480;
    settings.frameHeight = 320;
    settings.frameRateText = "23.975 fps";
    settings.videoCodecText = "XVID";
    settings.audioCodecText = "WMA7";
    settings.audioBitRate = 64000;
    settings.sampleRate = 22050;
    settings.channels = 1;
    AVConvert engine;
    transferToEngine(settings, engine);
    EXPECT_TRUE(engine.videoOutputEnabled);
    EXPECT_EQ(engine.thumbnailMode, 1);
    EXPECT_EQ(engine.videoBitRate, 512000);
    EXPECT_EQ(engine.targetWidth, 480);
    EXPECT_EQ(engine.targetHeight, 320);
    EXPECT_EQ(engine.targetFrameRate, 23.975);
    // The texts are the program's own names, not the library's: XVID stands for MPEG-4 and WMA7
    // for the first WMA codec.
    EXPECT_EQ(engine.videoCodecId, AV_CODEC_ID_MPEG4);
    EXPECT_EQ(engine.audioCodecId, AV_CODEC_ID_WMAV1);
    EXPECT_EQ(engine.audioBitRate, 64000);
    EXPECT_EQ(engine.sampleRate, 22050);
    EXPECT_EQ(engine.channels, 1);

    // Texts without a row keep what the engine had, rather than writing zero.
    settings.frameRateText = "23.976 fps";
    settings.videoCodecText = "";
    settings.audioCodecText = "Ogg";
    // The same engine is used again on purpose: it still holds 23.975 and both codecs from the
    // first transfer, so a kept value can be told from a reset one.
    transferToEngine(settings, engine);
    EXPECT_EQ(engine.targetFrameRate, 23.975);
    EXPECT_EQ(engine.videoCodecId, AV_CODEC_ID_MPEG4);
    EXPECT_EQ(engine.audioCodecId, AV_CODEC_ID_WMAV1);
}

} // namespace
