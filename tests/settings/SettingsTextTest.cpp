// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsText.h"
#include "CodecTables.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RateFromText, ReadsBitRatesAndSampleRates) {
    const struct {
        const char* text;
        int rate;
    } cases[] = {
        {"32 kbps", 32000},
        {"48 kbps", 48000},
        {"64 kbps", 64000},
        {"80 kbps", 80000},
        {"96 kbps", 96000},
        {"128 kbps", 128000},
        {"160 kbps", 160000},
        {"192 kbps", 192000},
        {"256 kbps", 256000},
        {"320 kbps", 320000},
        {"4.75 kbps", 4750},
        {"22050 Hz", 22050},
        {"24000 Hz", 24000},
        {"32000 Hz", 32000},
        {"44100 Hz", 44100},
        {"48000 Hz", 48000},
        {"", 0},
        {" kbps", 0},
        {"44100", 0},
        {" Hz", 0},
        {"128kbps", 0},
        {"abc kbps", 0},
        {"128 kbps 44100 Hz", 128000}, // " kbps" is looked for first
        {"44100.9 Hz", 44100},         // the Hz rule reads an integer
        {"  -8 kbps", -8000},
        {"99999999999 kbps", std::numeric_limits<int>::max()}, // saturates, no overflow
        {"99999999999 Hz", std::numeric_limits<int>::max()},
        {"1e-999 kbps", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rateFromText(c.text), c.rate) << '"' << c.text << '"';
}

TEST(ChannelsFromText, MatchesOnlyTheExactTexts) {
    EXPECT_EQ(channelsFromText("1 Channel Mono"), 1);
    EXPECT_EQ(channelsFromText("2 Channel Stereo"), 2);
    EXPECT_EQ(channelsFromText("5.1 Channel"), 6);
    for (const char* text : {"2 Channel stereo", "", "2", "1 Channel Mono ", "Stereo"})
        EXPECT_FALSE(channelsFromText(text).has_value()) << '"' << text << '"';
}

TEST(SizeFromText, SplitsAtTheFirstStar) {
    const auto size = sizeFromText("480*320");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 480);
    EXPECT_EQ(size->height, 320);
    const auto odd = sizeFromText("640*480*2");
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->width, 640);
    EXPECT_EQ(odd->height, 480);
    for (const char* text : {"", "480", "*320", "480*"})
        EXPECT_FALSE(sizeFromText(text).has_value()) << '"' << text << '"';
}

TEST(CodecTables, AudioRowsGiveCurrentCodecIds) {
    const struct {
        const char* text;
        AVCodecID id;
    } rows[] = {
        {"MP3", AV_CODEC_ID_MP3},
        {"WMA7", AV_CODEC_ID_WMAV1},
        {"WMA8", AV_CODEC_ID_WMAV2},
        {"AAC", AV_CODEC_ID_AAC},
        {"AC3", AV_CODEC_ID_AC3},
        {"AMR_NB", AV_CODEC_ID_AMR_NB},
        {"MP2", AV_CODEC_ID_MP2},
        {"VORBIS", AV_CODEC_ID_VORBIS},
        {"FLAC", AV_CODEC_ID_FLAC},
        {"PCM_S16LE", AV_CODEC_ID_PCM_S16LE},
        {"PCM_S16BE", AV_CODEC_ID_PCM_S16BE},
        {"PCM_S8", AV_CODEC_ID_PCM_S8},
        {"PCM_U8", AV_CODEC_ID_PCM_U8},
        {"PCM_MULAW", AV_CODEC_ID_PCM_MULAW},
        {"PCM_ALAW", AV_CODEC_ID_PCM_ALAW},
        {"APE", AV_CODEC_ID_APE},
    };
    for (const auto& row : rows)
        EXPECT_EQ(audioCodecFromText(row.text), row.id) << row.text;
    for (const char* text : {"", "mp3", "WMA9", "MP3 "})
        EXPECT_FALSE(audioCodecFromText(text).has_value()) << '"' << text << '"';
}

TEST(CodecTables, VideoRowsGiveCurrentCodecIds) {
    const struct {
        const char* text;
        AVCodecID id;
    } rows[] = {
        {"MPEG4", AV_CODEC_ID_MPEG4},
        {"H.264", AV_CODEC_ID_H264},
        {"H.263", AV_CODEC_ID_H263},
        {"DivX", AV_CODEC_ID_MSMPEG4V3},
        {"FLV", AV_CODEC_ID_FLV1},
        {"WMV1", AV_CODEC_ID_WMV1},
        {"WMV2", AV_CODEC_ID_WMV2},
        {"MPEG1VIDEO", AV_CODEC_ID_MPEG1VIDEO},
        {"MPEG2VIDEO", AV_CODEC_ID_MPEG2VIDEO},
        {"DVVIDEO", AV_CODEC_ID_DVVIDEO},
        {"RV20", AV_CODEC_ID_RV20},
        {"M-JPEG", AV_CODEC_ID_MJPEG},
        {"XVID", AV_CODEC_ID_MPEG4},
    };
    for (const auto& row : rows)
        EXPECT_EQ(videoCodecFromText(row.text), row.id) << row.text;
    for (const char* text : {"", "h.264", "MJPEG"})
        EXPECT_FALSE(videoCodecFromText(text).has_value()) << '"' << text << '"';
}

TEST(CodecTables, FrameRateRows) {
    const struct {
        const char* text;
        double rate;
    } rows[] = {
        {"10.0 fps", 10.0},   {"12.0 fps", 12.0},     {"14.985 fps", 14.985}, {"15.0 fps", 15.0},
        {"20.0 fps", 20.0},   {"23.975 fps", 23.975}, {"24.0 fps", 24.0},     {"25.0 fps", 25.0},
        {"29.97 fps", 29.97}, {"30.0 fps", 30.0},     {"50.0 fps", 50.0},     {"60.0 fps", 60.0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(frameRateFromText(row.text), row.rate) << row.text;
    for (const char* text : {"", "23.976 fps", "29.97", "25 fps"})
        EXPECT_FALSE(frameRateFromText(text).has_value()) << '"' << text << '"';
}

} // namespace
