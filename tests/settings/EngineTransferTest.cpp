// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTransfer.h"
#include "AVConvert.h"
#include "ConversionSettings.h"

#include <gtest/gtest.h>

namespace {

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
        engine.thumbnailMode = 1;
        engine.videoBitRate = 900000;
        engine.targetWidth = 640;
        engine.targetHeight = 480;
        engine.targetFrameRate = 29.97;
        engine.videoCodecId = AV_CODEC_ID_H264;
        engine.audioCodecId = AV_CODEC_ID_AAC;
        transferToEngine(settings, engine);
        EXPECT_FALSE(engine.videoOutputEnabled);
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

TEST(EngineTransfer, VideoFieldsAndUnknownTexts) {
    ConversionSettings settings;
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
    EXPECT_EQ(engine.videoCodecId, AV_CODEC_ID_MPEG4);
    EXPECT_EQ(engine.audioCodecId, AV_CODEC_ID_WMAV1);
    EXPECT_EQ(engine.audioBitRate, 64000);
    EXPECT_EQ(engine.sampleRate, 22050);
    EXPECT_EQ(engine.channels, 1);

    // Texts without a row keep what the engine had, rather than writing zero.
    settings.frameRateText = "23.976 fps";
    settings.videoCodecText = "";
    settings.audioCodecText = "Opus";
    transferToEngine(settings, engine);
    EXPECT_EQ(engine.targetFrameRate, 23.975);
    EXPECT_EQ(engine.videoCodecId, AV_CODEC_ID_MPEG4);
    EXPECT_EQ(engine.audioCodecId, AV_CODEC_ID_WMAV1);
}

} // namespace
