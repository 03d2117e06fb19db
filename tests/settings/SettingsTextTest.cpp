// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsText.h"
#include "AVConvert.h"
#include "CodecTables.h"
#include "ConversionSettings.h"
#include "EngineTransfer.h"
#include "OutputProfile.h"
#include "SavedDialogChoices.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

namespace {

// Checks the functions that turn the settings dialog's texts into numbers and codec ids, and then
// the whole way from a profile's encoder text to the engine. The parsers differ in how they report
// an unusable text: rates give 0, quality gives -1, and channels, sizes, codecs and frame rates
// give an empty optional. The codec test joins the pieces by selecting a profile, accepting its
// texts, transferring the record and asking FFmpeg for an encoder.
TEST(RateFromText, ReadsBitRatesAndSampleRates) {
    // The unit counts only with the space before it, so "128kbps" gives 0. The kbps rule reads a
    // fraction and multiplies by 1000: 4.75 becomes 4750. A minus sign passes through, so a result
    // can be negative.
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

// 0 is a real answer here, so a caller has to ask whether a value is present and not whether it is
// nonzero.
TEST(ChannelsFromText, MatchesOnlyTheExactTexts) {
    EXPECT_EQ(channelsFromText("1 Channel Mono"), 1);
    EXPECT_EQ(channelsFromText("2 Channel Stereo"), 2);
    EXPECT_EQ(channelsFromText("5.1 Channel"), 6);
    EXPECT_EQ(channelsFromText("Same as source"), 0); // the source's layout
    for (const char* text : {"2 Channel stereo", "", "2", "1 Channel Mono ", "Stereo"})
        EXPECT_FALSE(channelsFromText(text).has_value()) << '"' << text << '"';
}

// "V0" yields 0, which is a level; only -1 means that the text names none. The digits must follow
// the prefix directly, so "Version 2" and "Quality -1" do not count.
TEST(QualityFromText, ReadsTheLevelOfQualityItemsOnly) {
    const struct {
        const char* text;
        int quality;
    } cases[] = {
        {"V0 (~245 kbps)", 0},
        {"V9 (~65 kbps)", 9},
        {"Quality 10 (~500 kbps)", 10},
        {"Level 8", 8},
        {"128 kbps", -1},
        {"", -1},
        {"V", -1},
        {"Level", -1},
        {"Quality -1", -1},
        {"Version 2", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qualityFromText(c.text), c.quality) << '"' << c.text << '"';
}

// For "640*480*2" the height is read from "480*2" and stops at the second star. Both sides need a
// number, so "*320" and "480*" give nothing.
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

// Every encoder a profile offers reaches the engine as a codec this FFmpeg can encode, the
// one the profile is named after.
TEST(CodecTables, EveryOfferedEncoderReachesTheEngineAsAnEncodableCodec) {
    // The FLAC texts share one codec id, whereas each WAV text has its own, because FFmpeg's PCM
    // ids include the sample size. "Copy" has no row, as it names no encoder.
    const struct {
        const char* encoder;
        AVCodecID codec;
    } expected[] = {
        {"MP3", AV_CODEC_ID_MP3},
        {"WMA7", AV_CODEC_ID_WMAV1},
        {"WMA8", AV_CODEC_ID_WMAV2},
        {"AAC", AV_CODEC_ID_AAC},
        {"Opus", AV_CODEC_ID_OPUS},
        {"Vorbis", AV_CODEC_ID_VORBIS},
        {"FLAC as source", AV_CODEC_ID_FLAC},
        {"FLAC 16 bit", AV_CODEC_ID_FLAC},
        {"FLAC 24 bit", AV_CODEC_ID_FLAC},
        {"WAV 16 bit", AV_CODEC_ID_PCM_S16LE},
        {"WAV 24 bit", AV_CODEC_ID_PCM_S24LE},
    };
    for (const OutputProfile& profile : outputProfiles()) {
        // Goes through every encoder of the profile, not just the preselected one: selecting WMA
        // gives WMA8, and WMA7 is reached only through the accepted text.
        for (std::string_view encoder : profile.encoders) {
            SCOPED_TRACE(std::string(encoder));
            ConversionSettings settings;
            applyStartupDefaults(settings);
            ASSERT_TRUE(selectProfileAt(settings, profile.selectorPosition));
            SavedDialogChoices shown, saved;
            shown.encoderText = encoder;
            shown.audioBitRateText = profile.defaultBitRate;
            shown.sampleRateText = profile.defaultSampleRate;
            shown.channelText = profile.defaultChannel;
            acceptDialogChoices(shown, settings, saved);
            // Both are switched on so that the copy can be seen to drop normalise while replayGain
            // still gets through.
            settings.loudness.normalise = true;
            settings.loudness.replayGain = true;
            AVConvert engine;
            // Starts from no codec, so a codec found below was put there by the transfer.
            engine.audioCodecId = AV_CODEC_ID_NONE;
            transferToEngine(settings, engine);
            // The original sound is copied: no encoder at all, and nothing that changes it.
            EXPECT_EQ(engine.copySound, encoder == "Copy");
            EXPECT_EQ(engine.loudness.normalise, encoder != "Copy");
            EXPECT_TRUE(engine.loudness.replayGain);
            if (encoder == "Copy")
                continue;
            const auto codec = static_cast<AVCodecID>(engine.audioCodecId);
            // The answer depends on the FFmpeg build in use: MP3 encoding, for one, needs an
            // external library compiled in.
            EXPECT_NE(avcodec_find_encoder(codec), nullptr) << avcodec_get_name(codec);
            const auto row = std::find_if(std::begin(expected), std::end(expected),
                                          [&](const auto& r) { return r.encoder == encoder; });
            // An encoder newly offered by a profile fails here until the table above gets a row
            // for it; the check also keeps the end iterator from being dereferenced.
            ASSERT_NE(row, std::end(expected));
            EXPECT_EQ(codec, row->codec);
        }
    }
    // Texts are matched whole and exactly: a near miss names no codec.
    for (const char* text : {"", "mp3", "WMA9", "MP3 "})
        EXPECT_FALSE(audioCodecFromText(text).has_value()) << '"' << text << '"';
}

// No profile offers video; what the video tables hold that is not FFmpeg's own naming.
TEST(CodecTables, VideoAndFrameRateTextsMatchWholeAndExactly) {
    // Comparing the optional directly with an id also fails when it is empty, so no separate check
    // for a value is needed.
    EXPECT_EQ(videoCodecFromText("XVID"), AV_CODEC_ID_MPEG4); // FFmpeg has no Xvid id
    EXPECT_EQ(videoCodecFromText("DivX"), AV_CODEC_ID_MSMPEG4V3);
    EXPECT_EQ(videoCodecFromText("H.264"), AV_CODEC_ID_H264);
    for (const char* text : {"", "h.264", "MJPEG"})
        EXPECT_FALSE(videoCodecFromText(text).has_value()) << '"' << text << '"';
    // The number is the one in the text, 23.975, and the more usual "23.976 fps" is not recognised
    // at all.
    EXPECT_EQ(frameRateFromText("23.975 fps"), 23.975);
    EXPECT_EQ(frameRateFromText("29.97 fps"), 29.97);
    for (const char* text : {"", "23.976 fps", "29.97", "25 fps"})
        EXPECT_FALSE(frameRateFromText(text).has_value()) << '"' << text << '"';
}

} // namespace
