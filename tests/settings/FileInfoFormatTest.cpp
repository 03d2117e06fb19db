// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileInfoFormat.h"

#include <gtest/gtest.h>

namespace {

// Checks the display texts made for a media file's properties. A probed record passes through
// makeFileInfoTexts, which turns it into raw texts, and then formatFileInfo, which adds units and
// layout; the last test fills the raw texts by hand and starts at the second step. The helper here
// sets an audio codec id and leaves the video fields at their defaults, so a test adds video by
// filling them in afterwards. An audio codec id of 0 is enough to empty the audio texts, whatever
// channels and rates the record still holds.
ProbedMedia audioOnly(int channels, int sampleRate, std::int64_t bitRate) {
    ProbedMedia media;
    media.audioCodecId = 0x15001;
    media.channels = channels;
    media.sampleRate = sampleRate;
    media.audioBitRate = bitRate;
    return media;
}

TEST(FileInfoFormat, AudioOnlyFileShowsEmptyVideoFields) {
    const FileInfoShown shown = formatFileInfo(
        makeFileInfoTexts("/music/album/song.mp3", "00:03:25", audioOnly(2, 44100, 128000)));
    EXPECT_EQ(shown.fileName, "song.mp3");
    EXPECT_EQ(shown.length, "00:03:25");
    EXPECT_EQ(shown.resolution, "");
    EXPECT_EQ(shown.frameRate, "");
    EXPECT_EQ(shown.videoBitRate, "");
    EXPECT_EQ(shown.audioBitRate, "128 Kbps");
    EXPECT_EQ(shown.sampleRate, "44100 Hz");
    EXPECT_EQ(shown.channel, "2 Channel stereo");
}

// Only 1, 2 and 6 channels have a worded text; other counts, 0 included, show as the bare number.
// The bit rate of 0 still gives "0 Kbps" and not an empty text, because the record has an audio
// codec.
TEST(FileInfoFormat, ChannelTexts) {
    const struct {
        int channels;
        const char* text;
    } cases[] = {{1, "1 Channel Mono"},
                 {2, "2 Channel stereo"},
                 {6, "6 Channel stereo"},
                 {4, "4"},
                 {0, "0"}};
    for (const auto& c : cases) {
        const FileInfoShown shown =
            formatFileInfo(makeFileInfoTexts("a.wav", "", audioOnly(c.channels, 8000, 0)));
        EXPECT_EQ(shown.channel, c.text) << c.channels;
        EXPECT_EQ(shown.audioBitRate, "0 Kbps");
    }
}

TEST(FileInfoFormat, VideoFields) {
    ProbedMedia media = audioOnly(2, 48000, 96000);
    media.videoCodecId = 12;
    media.videoWidth = 640;
    media.videoHeight = 480;
    media.videoBitRate = 1999999;
    // The rate is num / den with two decimals, padded on the left to five characters: 30000 / 1001
    // = 29.970 gives "29.97", and 15 / 2 gives " 7.50" with a leading blank. The pair 0 / 0 has to
    // give zero and not the result of a division.
    const struct {
        int num, den;
        const char* text;
    } rates[] = {{30000, 1001, "29.97 fps"},
                 {25, 1, "25.00 fps"},
                 {15, 2, " 7.50 fps"},
                 {90000, 1001, "89.91 fps"},
                 {0, 0, " 0.00 fps"}};
    for (const auto& rate : rates) {
        media.frameRateNum = rate.num;
        media.frameRateDen = rate.den;
        const FileInfoShown shown =
            formatFileInfo(makeFileInfoTexts("clip.mp4", "00:00:01", media));
        EXPECT_EQ(shown.frameRate, rate.text);
        EXPECT_EQ(shown.resolution, "640*480");
        EXPECT_EQ(shown.videoBitRate, "1999 Kbps"); // the fraction is dropped, not rounded
    }

    // A video without sound shows empty audio fields.
    media.audioCodecId = 0;
    const FileInfoShown silent = formatFileInfo(makeFileInfoTexts("clip.mp4", "", media));
    EXPECT_EQ(silent.audioBitRate, "");
    EXPECT_EQ(silent.sampleRate, "");
    EXPECT_EQ(silent.channel, "");
    EXPECT_EQ(silent.resolution, "640*480");
}

TEST(FileInfoFormat, TextsAsTheCommandFillsThem) {
    // The height is never set, so the width of 320 alone gives no resolution even though a video
    // codec is named. An empty bit rate text stays empty and does not turn into "0 Kbps".
    FileInfoTexts texts;
    texts.infoPath = "no-folder.wma";
    texts.infoWidth = "320";
    texts.infoVideoCodec = "5";
    texts.infoVideoBitRate = "";
    const FileInfoShown shown = formatFileInfo(texts);
    EXPECT_EQ(shown.fileName, "no-folder.wma");
    EXPECT_EQ(shown.resolution, ""); // only with both width and height
    EXPECT_EQ(shown.videoBitRate, "");
    EXPECT_EQ(shown.sampleRate, "");
    // The text is divided by 1000 and cut to a whole number: 128999.9 gives 128, and 999 gives 0.
    EXPECT_EQ(bitRateText("128999.9"), "128 Kbps");
    EXPECT_EQ(bitRateText("999"), "0 Kbps");
    // Equal addresses show that each call hands out the same shared object, so what one caller
    // fills in is there for the next.
    EXPECT_EQ(&fileInfoTexts(), &fileInfoTexts());
}

} // namespace
