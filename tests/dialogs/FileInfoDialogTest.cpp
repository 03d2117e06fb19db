// SPDX-License-Identifier: GPL-3.0-or-later
#include "AVConvert.h"
#include "CFileInfomation.h"
#include "DialogFixture.h"
#include "FileInfoProbe.h"
#include "MediaFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The eight boxes in their order: name, length, resolution, frame rate, video bit rate,
// audio bit rate, sample rate, channel.
const int kBoxes[] = {1075, 1004, 1005, 1007, 1006, 1122, 1123, 1124};

// Returns the texts in kBoxes order, so index 4 is the video bit rate. A missing box fails the
// check but still adds an empty text, which keeps the other positions in step with the expected
// list.
QStringList shownBoxes(CFileInfomation& dialog) {
    QStringList texts;
    for (int id : kBoxes) {
        QLineEdit* box = controlById<QLineEdit>(dialog, id);
        EXPECT_TRUE(box && box->isReadOnly()) << id;
        texts << (box ? box->text() : QString());
    }
    return texts;
}

// One generated file and the eight texts expected for it, in kBoxes order. A star at index 4
// accepts any text ending in Kbps.
struct MediaCase {
    const char* name;
    const char* make; // ffmpeg arguments before the output name
    QStringList shown;
};

TEST(FileInfoDialog, ShowsTheProbedFieldsOfRealFiles) {
    fixture::TempFolder folder;
    // The PCM bit rates follow from rate x channels x bits, cut down to whole Kbps: mono.wav gives
    // 22050 x 1 x 16 = 352800, shown as 352, and video.avi gives 44100 x 2 x 16 = 1411200, shown
    // as 1411. The frame rate 30000/1001 is shown as 29.97. Six channels get a worded text, while
    // four show the bare number.
    const MediaCase cases[] = {
        {"stereo.mp3",
         "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=3 -ac 2 -c:a libmp3lame "
         "-b:a 128k",
         {"stereo.mp3", "00:00:03", "", "", "", "128 Kbps", "44100 Hz", "2 Channel stereo"}},
        {"mono.wav",
         "-f lavfi -i sine=sample_rate=22050:duration=2 -ac 1 -c:a pcm_s16le",
         {"mono.wav", "00:00:02", "", "", "", "352 Kbps", "22050 Hz", "1 Channel Mono"}},
        {"surround.wav",
         "-f lavfi -i sine=sample_rate=48000:duration=1 -ac 6 -c:a pcm_s16le",
         {"surround.wav", "00:00:01", "", "", "", "4608 Kbps", "48000 Hz", "6 Channel stereo"}},
        {"quad.wav",
         "-f lavfi -i sine=sample_rate=8000:duration=1 -ac 4 -c:a pcm_u8",
         {"quad.wav", "00:00:01", "", "", "", "256 Kbps", "8000 Hz", "4"}},
        {"video.avi",
         "-f lavfi -i testsrc=size=640x480:rate=30000/1001:duration=2 -f lavfi -i "
         "sine=sample_rate=44100:duration=2 -c:v mpeg4 -b:v 400k -c:a pcm_s16le -ac 2 -shortest",
         {"video.avi", "00:00:02", "640*480", "29.97 fps", "*", "1411 Kbps", "44100 Hz",
          "2 Channel stereo"}},
    };
    AVConvert engine;
    for (const MediaCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(c.name);
        ASSERT_TRUE(fixture::runFfmpeg(std::string(c.make) + " '" + path + "'"));
        // The length is the row's "End time" text, handed over as it stands.
        const auto texts = probeFileInfo(engine, QString::fromStdString(path), c.shown[1]);
        ASSERT_TRUE(texts.has_value());
        CFileInfomation dialog(*texts);
        EXPECT_EQ(dialog.windowTitle(), "File Information");
        QStringList shown = shownBoxes(dialog);
        QStringList expected = c.shown;
        // A video bit rate depends on the encoder's output; the form is what matters.
        if (expected[4] == "*") {
            EXPECT_TRUE(shown[4].endsWith(" Kbps")) << shown[4].toStdString();
            // Taking over the shown text lets the whole-list comparison below still check the
            // other seven boxes.
            expected[4] = shown[4];
        }
        EXPECT_EQ(shown, expected);
    }
}

// Covers two failures, a file with no media in it and a path that does not exist. Both must return
// false without a dialog.
TEST(FileInfoDialog, ShowsNothingForAFileThatDoesNotProbe) {
    fixture::TempFolder folder;
    const std::string junk = folder.file("notes.mp3");
    std::FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("this is not media", f);
    std::fclose(f);

    AVConvert engine;
    bool dialogSeen = false;
    QTimer watcher;
    // A modal dialog would hold up the call under test, but this timer keeps firing in the
    // dialog's event loop. It notes the dialog and closes it, so a regression fails the test
    // instead of hanging it.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogSeen = true;
            modal->close();
        }
    });
    watcher.start(20);
    EXPECT_FALSE(showFileInformation(engine, QString::fromStdString(junk), "00:00:00", nullptr));
    EXPECT_FALSE(showFileInformation(engine, QString::fromStdString(folder.file("missing.wav")),
                                     "00:00:00", nullptr));
    EXPECT_FALSE(dialogSeen);
}

TEST(FileInfoDialog, CommandShowsTheDialogModallyAndOkClosesIt) {
    fixture::TempFolder folder;
    const std::string path = fixture::tone(folder, "tone.wav", 1.0);
    AVConvert engine;
    QStringList seen;
    // Queued before the call because showFileInformation blocks while its dialog is open; the
    // lambda then runs from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        fixture::waitUntil([] { return QApplication::activeModalWidget() != nullptr; });
        auto* dialog = qobject_cast<CFileInfomation*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = shownBoxes(*dialog);
        // Ends the modal loop, which lets the blocked call return.
        QTest::mouseClick(controlById<QPushButton>(*dialog, 1106), Qt::LeftButton);
    });
    EXPECT_TRUE(showFileInformation(engine, QString::fromStdString(path), "00:00:01", nullptr));
    // If the lambda gave up early, seen is empty, and this stops the test before it is indexed.
    ASSERT_EQ(seen.size(), 8);
    EXPECT_EQ(seen[0], "tone.wav");
    EXPECT_EQ(seen[1], "00:00:01");
    // The call also leaves the path of the file in the shared texts.
    EXPECT_EQ(fileInfoTexts().infoPath, path);
}

TEST(FileInfoDialog, MeasuresTheLoudnessBelowTheTextsWhileOpen) {
    fixture::TempFolder folder;
    // A 1 kHz tone of -23 dBFS peak in both channels: -23 LUFS.
    const std::string path = folder.file("tone.wav");
    // The amplitude is 10^(-23/20) = 0.0707946. The tone is steady, so the loudness range is 0.0
    // LU, and the true peak equals the -23 dB amplitude.
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i aevalsrc='0.0707946*sin(2*PI*1000*t)|0.0707946*"
                                   "sin(2*PI*1000*t):s=44100:d=4' '" +
                                   path + "'"));
    AVConvert engine;
    const auto texts = probeFileInfo(engine, QString::fromStdString(path), "00:00:04");
    ASSERT_TRUE(texts);
    CFileInfomation dialog(*texts);
    // Kept to show that the measurement fills its own line and leaves the eight boxes as they
    // were.
    const QStringList before = shownBoxes(dialog);
    dialog.measureLoudness(QString::fromStdString(path));
    QLineEdit* line = controlById<QLineEdit>(dialog, 1125);
    ASSERT_TRUE(line && line->isReadOnly());
    // The result arrives while events are processed, so the test polls for the unit instead of
    // reading the line at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->text().contains("LUFS"); }, 10000));
    EXPECT_EQ(line->text(), "-23.0 LUFS, range 0.0 LU, peak -23.0 dBTP");
    EXPECT_EQ(shownBoxes(dialog), before);

    // A file whose sound cannot be decoded says so; a dialog closed while it measures
    // waits for nothing.
    const std::string junk = folder.file("junk.wav");
    std::FILE* file = std::fopen(junk.c_str(), "wb");
    std::fputs("RIFF not really", file);
    std::fclose(file);
    // The texts still describe the tone; only the path given to measureLoudness matters for this
    // line.
    CFileInfomation other(*texts);
    other.measureLoudness(QString::fromStdString(junk));
    QLineEdit* otherLine = controlById<QLineEdit>(other, 1125);
    EXPECT_TRUE(QTest::qWaitFor([&] { return otherLine->text() == "unknown"; }, 10000));
    {
        // Destroyed at the end of this block, right after the measurement was started.
        CFileInfomation closing(*texts);
        closing.measureLoudness(QString::fromStdString(path));
    }
}

} // namespace
