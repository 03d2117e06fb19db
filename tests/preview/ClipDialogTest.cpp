// SPDX-License-Identifier: GPL-3.0-or-later
// The clip dialog on real generated media with SDL's dummy sound driver: the texts and marks
// of Set Begin Time, Set End Time and Reset, storing or leaving the row, the finished event,
// video pictures, the waveform, and handing the player back when it closes.

#include "CBitmapSlider.h"
#include "CClipDialog.h"
#include "CClipPictureArea.h"
#include "CControlButton.h"
#include "CPreviewPanel.h"
#include "ClipDialogGeometry.h"
#include "MediaFixture.h"
#include "PlayerModule.h"
#include "PreviewBinding.h"
#include "PreviewTestSupport.h"
#include "SilenceFinder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace previewtest;

// Runs the dialog on real files and works it through simulated clicks and keys, then reads back
// its texts, slider marks and player state. A test adds a row with addTask, calls open, which
// shows the dialog and starts the file if it can be opened, and goes on with press and pauseAt.
// Panel and dialog share one player and one event binding, so the fixture sets up a bound panel
// first, which lets tests see the binding move to the dialog and back. The slider and play
// pointers belong to the current dialog and are good only until it is destroyed.
class ClipDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(PlayerModule::load());
        mainWindow = std::make_unique<QWidget>();
        // Owned by mainWindow as its Qt parent, so the raw pointer dies with that window.
        panel = new CPreviewPanel(mainWindow.get());
        panel->RebindToMainWindow();
    }

    void TearDown() override {
        // The dialog was given the panel, so it has to go before the main window that owns the
        // panel.
        dialog.reset();
        PlayerModule::Close();
        mainWindow.reset();
    }

    int addTask(const std::string& path, const char* start, const char* end, int seconds) {
        tasks.push_back({QString::fromStdString(path), QString::fromLatin1(start),
                         QString::fromLatin1(end), seconds});
        return static_cast<int>(tasks.size()) - 1;
    }

    void open(int row) {
        // When a dialog is already held, the new one is built before the old one is destroyed, so
        // a test that opens twice closes the first beforehand.
        dialog = std::make_unique<CClipDialog>(tasks[row], panel);
        dialog->show();
        settle();
        slider = controlById<CBitmapSlider>(dialog.get(), CClipDialog::kPositionSlider);
        play = controlById<CControlButton>(dialog.get(), CClipDialog::kPlayButton);
        // Leaves only this helper on failure, not the test that called it.
        ASSERT_TRUE(slider && play);
    }

    QString text(int id) const { return controlById<QLabel>(dialog.get(), id)->text(); }
    std::array<QString, 3> texts() const {
        return {text(CClipDialog::kBeginText), text(CClipDialog::kEndText),
                text(CClipDialog::kCutText)};
    }

    void press(int id) {
        QWidget* control = controlById(dialog.get(), id);
        ASSERT_NE(control, nullptr) << id;
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        settle();
    }

    // Pauses and seeks; the dialog's current second follows the seek.
    void pauseAt(int thousandths) {
        // The state names what the button offers, so PAUSE means playing. Pressing it while paused
        // would start playback instead.
        if (dialog->playState() == "PAUSE")
            press(CClipDialog::kPlayButton);
        clickSlider(slider, thousandths);
    }

    std::array<int, 3> marks() const {
        // The mode is 0 with nothing marked, 1 with only a begin set and 2 with both ends.
        return {slider->GetMarkBegin(), slider->GetMarkEnd(), slider->GetMarkMode()};
    }

    static QString t(int seconds) {
        // 3725 seconds gives 01:02:05.
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600, 2, 10, QChar('0'))
            .arg(seconds % 3600 / 60, 2, 10, QChar('0'))
            .arg(seconds % 60, 2, 10, QChar('0'));
    }

    // Declared first and so destroyed last, after the dialog that uses its files.
    fixture::TempFolder folder;
    std::unique_ptr<QWidget> mainWindow;
    std::vector<ClipTask> tasks;
    CPreviewPanel* panel = nullptr;
    std::unique_ptr<CClipDialog> dialog;
    CBitmapSlider* slider = nullptr;
    CControlButton* play = nullptr;
};

TEST_F(ClipDialogTest, OpensPlayingWithTheTasksRangeMarked) {
    const int row = addTask(fixture::tone(folder, "tone.wav", 6), "00:00:01", "00:00:04", 6);
    open(row);
    EXPECT_EQ(dialog->windowTitle(), "Clip — tone.wav");
    EXPECT_EQ(dialog->size(), ClipDialogGeometry::clientSize);
    for (const ControlRect& c : ClipDialogGeometry::controls) {
        QWidget* control = controlById(dialog.get(), c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(control->pos(), c.rect.topLeft()) << c.id;
    }
    EXPECT_EQ(dialog->playState(), "PAUSE");
    EXPECT_EQ(play->normalImageId(), 310);
    EXPECT_EQ(play->toolTip(), "Pause");
    EXPECT_EQ(play->shapeId(), 301);
    EXPECT_EQ(controlById<CControlButton>(dialog.get(), 1001)->normalImageId(), 304);
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(slider->GetRangeMax(), 1000);
    EXPECT_EQ(texts(), (std::array<QString, 3>{"00:00:01", "00:00:04", "00:00:03"}));
    // Marks sit on the slider's scale of 1000: second 1 of 6 is 166 and second 4 is 666, fractions
    // dropped.
    EXPECT_EQ(marks(), (std::array<int, 3>{166, 666, 2}));
    // The player's events now go to the dialog instead of the panel.
    EXPECT_EQ(PreviewBinding::boundWindow(), dialog.get());
    // The slider follows the position.
    ASSERT_TRUE(waitFor([&] { return slider->GetPos() > 10; }));
    const std::pair<int, const char*> tips[] = {{3, "Set Begin Time"}, {4, "Set End Time"},
                                                {1001, "Stop"},        {1004, "OK"},
                                                {1005, "Cancel"},      {1109, "Reset Time"}};
    for (const auto& [id, tip] : tips)
        EXPECT_EQ(controlById(dialog.get(), id)->toolTip(), tip) << id;
}

TEST_F(ClipDialogTest, BeginEndAndResetRules) {
    const int row = addTask(fixture::tone(folder, "tone.wav", 10), "00:00:00", "00:00:10", 10);
    open(row);

    pauseAt(500);
    EXPECT_EQ(dialog->playState(), "PLAY") << "seeking while paused stays paused";
    // Read from the dialog rather than taken as 5, since the click lands on a whole pixel; the
    // later texts are worked out from it.
    const int begin = dialog->currentSecond();
    const int beginMark = slider->GetPos();
    EXPECT_NEAR(begin, 5, 1);
    press(CClipDialog::kSetBeginButton);
    EXPECT_EQ(texts(), (std::array{t(begin), t(10), t(10 - begin)}));
    // The mark takes the slider's exact place, not the place of the whole second.
    EXPECT_EQ(marks()[0], beginMark);
    EXPECT_EQ(marks()[2], 1);

    pauseAt(800);
    const int end = dialog->currentSecond();
    press(CClipDialog::kSetEndButton);
    EXPECT_EQ(texts(), (std::array{t(begin), t(end), t(end - begin)}));
    EXPECT_EQ(marks(), (std::array{beginMark, slider->GetPos(), 2}));

    // An end before the begin: the two change places, and so do the marks.
    pauseAt(200);
    const int early = dialog->currentSecond();
    const int earlyMark = slider->GetPos();
    // With marks near 5 s and 8 s, an end near 2 s gives 2 to 5; the old end at 8 is gone.
    press(CClipDialog::kSetEndButton);
    EXPECT_EQ(texts(), (std::array{t(early), t(begin), t(begin - early)}));
    EXPECT_EQ(marks(), (std::array{earlyMark, beginMark, 2}));

    // Set Begin Time after Set End Time gives the end back to the end of the media.
    pauseAt(300);
    const int later = dialog->currentSecond();
    // Near 3 s, still before the end at 5, so the end moves out to 10 although the order was
    // valid.
    press(CClipDialog::kSetBeginButton);
    EXPECT_EQ(texts(), (std::array{t(later), t(10), t(10 - later)}));

    press(CClipDialog::kResetButton);
    EXPECT_EQ(texts(), (std::array<QString, 3>{"00:00:00", "00:00:10", "00:00:10"}));
    EXPECT_EQ(marks(), (std::array{0, 0, 0}));
}

TEST_F(ClipDialogTest, OkAndEnterHandBackTheMarksAndEveryOtherWayOutTheTaskAsGiven) {
    const std::string tone = fixture::tone(folder, "tone.wav", 4);
    const struct {
        const char* how;
        std::function<void()> leave;
        bool stores;
    } ways[] = {
        {"OK", [this] { press(CClipDialog::kOkButton); }, true},
        // Enter is OK's, also with the focus on a mark button.
        {"Enter",
         [this] {
             // A focused button could take Enter as its own press, which would mark again and
             // leave the dialog open.
             auto* begin = controlById<QPushButton>(dialog.get(), CClipDialog::kSetBeginButton);
             begin->setFocus();
             QTest::keyClick(begin, Qt::Key_Return);
         },
         true},
        {"Cancel", [this] { press(CClipDialog::kCancelButton); }, false},
        {"Escape", [this] { QTest::keyClick(dialog.get(), Qt::Key_Escape); }, false},
        {"close box", [this] { dialog->close(); }, false},
    };
    // Each way out gets a row and a dialog of its own, so a stored begin cannot leak into the next
    // round.
    for (const auto& way : ways) {
        const int row = addTask(tone, "00:00:00", "00:00:04", 4);
        open(row);
        pauseAt(500);
        press(CClipDialog::kSetBeginButton);
        const QString shown = text(CClipDialog::kBeginText);
        way.leave();
        settle();
        EXPECT_FALSE(dialog->isVisible()) << way.how;
        EXPECT_EQ(dialog->result(), way.stores ? QDialog::Accepted : QDialog::Rejected) << way.how;
        EXPECT_EQ(dialog->task().begin, way.stores ? shown : "00:00:00") << way.how;
        EXPECT_EQ(dialog->task().end, "00:00:04") << way.how;
        // The player is closed and back with the main window's panel.
        EXPECT_EQ(playerDuration(), 0.0) << way.how;
        EXPECT_EQ(PreviewBinding::boundWindow(), panel) << way.how;
        EXPECT_EQ(panel->volumeLevel(), 65535);
        EXPECT_FALSE(dialog->timersRunning()) << way.how;
        dialog.reset();
    }
}

TEST_F(ClipDialogTest, PlayingToTheEndStopsButKeepsTheFileOpen) {
    const int row = addTask(fixture::tone(folder, "short.wav", 0.5), "00:00:00", "00:00:00", 0);
    open(row);
    ASSERT_EQ(dialog->playState(), "PAUSE");
    ASSERT_TRUE(waitFor([&] { return dialog->playState() == "PLAY"; }));
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_FALSE(dialog->timersRunning());
    EXPECT_EQ(play->normalImageId(), 302);
    // The length is still reported, unlike after leaving the dialog, so the file is open.
    EXPECT_NEAR(playerDuration(), 0.5, 0.05);
    // Play again plays it again.
    press(CClipDialog::kPlayButton);
    EXPECT_EQ(dialog->playState(), "PAUSE");
    ASSERT_TRUE(waitFor([&] { return dialog->playState() == "PLAY"; }));
}

TEST_F(ClipDialogTest, FinishedEventOfAnEarlierFileLeavesThePlayingOneAlone) {
    const int row = addTask(fixture::tone(folder, "tone.wav", 5), "00:00:00", "00:00:05", 5);
    open(row);
    ASSERT_EQ(dialog->playState(), "PAUSE");
    // Called directly while the file plays, as an event left over from an earlier file would
    // arrive.
    dialog->ClipFinished();
    EXPECT_EQ(dialog->playState(), "PAUSE");
    EXPECT_TRUE(dialog->timersRunning());
    EXPECT_TRUE(slider->isEnabled());
}

TEST_F(ClipDialogTest, LateFinishedEventOfThePanelsFileLeavesTheDialogPlaying) {
    mainWindow->show();
    const int shortRow =
        addTask(fixture::tone(folder, "short.wav", 0.3), "00:00:00", "00:00:00", 0);
    const int longRow = addTask(fixture::tone(folder, "long.wav", 5), "00:00:00", "00:00:05", 5);
    panel->TasksAdded();
    panel->SetTask(tasks[shortRow].path);
    auto* panelPlay = controlById<CControlButton>(mainWindow.get(), CPreviewPanel::kPlayButton);
    QTest::mouseClick(panelPlay, Qt::LeftButton, {}, panelPlay->rect().center());
    ASSERT_EQ(panel->playState(), "PAUSE");
    // The panel's file ends while the event loop does not run: its event stays queued while
    // the Clip command stops the panel and the dialog opens on another task.
    ASSERT_TRUE(fixture::waitUntil([] { return playerPosition() >= 1.0f; }));
    // The position reaches its end a moment before the player reports it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    panel->Stop();
    // Built by hand rather than through open, so the first state check comes before qWait runs the
    // event loop and delivers the queued event.
    dialog = std::make_unique<CClipDialog>(tasks[longRow], panel);
    dialog->show();
    ASSERT_EQ(dialog->playState(), "PAUSE");
    QTest::qWait(300);
    EXPECT_EQ(dialog->playState(), "PAUSE");
    EXPECT_TRUE(dialog->timersRunning());
    // 5 s is the long file's length; the panel's short one would give 0.3.
    EXPECT_NEAR(playerDuration(), 5.0, 0.05);
}

TEST_F(ClipDialogTest, ZeroSecondTaskAndAPlayerLongerThanTheTask) {
    // The row says 0 seconds: both marks stay at 0 and the range stays empty.
    const int zero = addTask(fixture::tone(folder, "blip.wav", 0.8), "00:00:00", "00:00:00", 0);
    open(zero);
    // A length of 0 gives no scale to place marks on, so they stay at 0, yet the mode still counts
    // both as set.
    EXPECT_EQ(marks(), (std::array{0, 0, 2}));
    pauseAt(600);
    press(CClipDialog::kSetBeginButton);
    EXPECT_EQ(marks(), (std::array{0, 0, 1}));
    press(CClipDialog::kSetEndButton);
    EXPECT_EQ(marks(), (std::array{0, 0, 2}));
    EXPECT_EQ(texts(), (std::array<QString, 3>{"00:00:00", "00:00:00", "00:00:00"}));
    press(CClipDialog::kCancelButton);

    // The player's length runs past the row's whole seconds: the begin stops at the row's end.
    const int longer = addTask(fixture::tone(folder, "long.wav", 3.9), "00:00:00", "00:00:02", 2);
    open(longer);
    pauseAt(950);
    // 95% of 3.9 s is about 3.7 s, so the current second is past the row's 2. Without that the
    // limit below would not be put to the test.
    ASSERT_GT(dialog->currentSecond(), 2);
    press(CClipDialog::kSetBeginButton);
    EXPECT_EQ(texts(), (std::array<QString, 3>{"00:00:02", "00:00:02", "00:00:00"}));
    press(CClipDialog::kSetEndButton);
    EXPECT_EQ(texts(), (std::array<QString, 3>{"00:00:02", "00:00:02", "00:00:00"}));
}

TEST_F(ClipDialogTest, FileThatDoesNotOpenStartsNothingButShowsTheTexts) {
    const int row = addTask(folder.file("missing.mp3"), "00:00:02", "00:00:07", 9);
    open(row);
    EXPECT_EQ(dialog->playState(), "PLAY");
    EXPECT_EQ(play->normalImageId(), 302);
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_FALSE(dialog->timersRunning());
    // The texts come from the row alone: 7 - 2 is 5, whatever the row's length of 9.
    EXPECT_EQ(texts(), (std::array<QString, 3>{"00:00:02", "00:00:07", "00:00:05"}));
    press(CClipDialog::kPlayButton);
    EXPECT_EQ(dialog->playState(), "PLAY");
    // OK must give the binding back even though no file was opened.
    press(CClipDialog::kOkButton);
    EXPECT_EQ(PreviewBinding::boundWindow(), panel);
}

TEST_F(ClipDialogTest, VideoPicturesAreDrawnIntoThePictureArea) {
    const std::string video = folder.file("red.mkv");
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i color=c=red:s=160x120:r=25:d=3 -f lavfi -i "
                                   "sine=duration=3 -c:v mpeg4 -c:a pcm_s16le -shortest '" +
                                   video + "'"));
    const int row = addTask(video, "00:00:00", "00:00:03", 3);
    open(row);
    CClipPictureArea* area = dialog->pictureArea();
    ASSERT_TRUE(waitFor([&] { return area->hasPicture(); }));
    // Grabs just the area, so coordinates in the shot start at its top left corner.
    const QImage shot = dialog->grab(area->geometry()).toImage();
    const QColor middle = shot.pixelColor(shot.rect().center());
    // Loose limits, because the lossy codec and scaling can shift the pure red a little.
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
    // The 4:3 picture keeps its shape in the wider area, centred between dark bars.
    const auto isRed = [&](int x, int y) {
        const QColor c = shot.pixelColor(x, y);
        return c.red() > 150 && c.green() < 80;
    };
    // Counting red pixels along the middle row and column measures the shape at any scale, 320 by
    // 240 as well as 400 by 300.
    int redWide = 0, redHigh = 0;
    for (int x = 0; x < shot.width(); ++x)
        redWide += isRed(x, shot.height() / 2);
    for (int y = 0; y < shot.height(); ++y)
        redHigh += isRed(shot.width() / 2, y);
    ASSERT_GT(redHigh, 0);
    EXPECT_NEAR(double(redWide) / redHigh, 4.0 / 3.0, 0.03);
    EXPECT_FALSE(isRed(10, shot.height() / 2));
    EXPECT_FALSE(isRed(shot.width() - 10, shot.height() / 2));
    EXPECT_FALSE(area->isWaveformReady());
    // Stop shows the background again.
    press(CClipDialog::kStopButton);
    EXPECT_FALSE(area->hasPicture());
}

// Most music files carry a cover: it is no video, so the sound's waveform is what shows.
TEST_F(ClipDialogTest, AFlacWithACoverShowsItsWaveform) {
    const int row =
        addTask(fixture::toneWithCover(folder, "covered.flac", 2), "00:00:00", "00:00:02", 2);
    open(row);
    CClipPictureArea* area = dialog->pictureArea();
    ASSERT_TRUE(waitFor([&] { return area->isWaveformReady(); }));
    EXPECT_NEAR(area->waveform().seconds, 2.0, 0.05);
    pauseAt(500);
    EXPECT_FALSE(area->hasPicture());
}

TEST_F(ClipDialogTest, SoundAloneShowsItsWaveformWithTheMarkedRange) {
    // Two seconds of silence, then two of a loud tone.
    const std::string path = folder.file("silence-then-tone.wav");
    // gte(t,2) is 0 until 2 s and 1 after, so it switches the tone on. The backslash keeps the
    // comma from ending the filter.
    ASSERT_TRUE(fixture::runFfmpeg(
        "-f lavfi -i 'aevalsrc=0.8*sin(2*PI*440*t)*gte(t\\,2):s=44100:d=4' '" + path + "'"));
    const int row = addTask(path, "00:00:02", "00:00:04", 4);
    open(row);
    CClipPictureArea* area = dialog->pictureArea();
    ASSERT_TRUE(waitFor([&] { return area->isWaveformReady(); }));
    const PeakEnvelope& envelope = area->waveform();
    ASSERT_FALSE(envelope.empty());
    EXPECT_NEAR(envelope.seconds, 4.0, 0.01);
    const int n = envelope.columns();
    for (int c = 0; c < n; ++c) {
        // Columns around the change may hold both silence and tone, so of 1000 columns, 480 to 520
        // go unchecked.
        if (c < n * 48 / 100)
            EXPECT_LT(envelope.high[c], 0.01f) << c;
        else if (c > n * 52 / 100) {
            EXPECT_GT(envelope.high[c], 0.7f) << c;
            EXPECT_LT(envelope.low[c], -0.7f) << c;
        }
    }
    // The marked half is shaded in the accent colour, the other half is not (the play-head
    // held away from the pixels looked at).
    pauseAt(100);
    const QImage shot = dialog->grab(area->geometry()).toImage();
    // A quarter and three quarters across are 1 s and 3 s, one on either side of the begin mark at
    // 2 s.
    const QColor unmarked = shot.pixelColor(area->width() / 4, 6);
    const QColor marked = shot.pixelColor(area->width() * 3 / 4, 6);
    // Red minus blue is compared rather than brightness, so the accent's tint counts.
    EXPECT_GT(marked.red() - marked.blue(), unmarked.red() - unmarked.blue() + 30);
    // Where the sound is silent only the baseline is drawn; the background's note at the
    // middle does not show through: left of the middle every row is one colour.
    const QPoint centre = area->rect().center();
    for (int y = centre.y() - 26; y <= centre.y() + 26; ++y) {
        // Skips the baseline and a row on either side.
        if (std::abs(y - centre.y()) <= 1)
            continue;
        // Each row is its own reference, so a background that changes from top to bottom still
        // passes.
        const QColor first = shot.pixelColor(centre.x() - 26, y);
        // Ends four pixels short of the middle, where the tone and the shade begin.
        for (int x = centre.x() - 26; x < centre.x() - 4; ++x) {
            const QColor c = shot.pixelColor(x, y);
            ASSERT_LE(std::abs(c.green() - first.green()) + std::abs(c.red() - first.red()), 4)
                << x << "," << y;
        }
    }
    // Reset marks nothing: no shade anywhere.
    press(CClipDialog::kResetButton);
    const QImage reset = dialog->grab(area->geometry()).toImage();
    // Held against the colour taken before the reset, this pixel of the formerly marked half must
    // match exactly.
    EXPECT_EQ(reset.pixelColor(area->width() * 3 / 4, 6), unmarked);
}

} // namespace

// A track begins between two whole seconds: its silences are looked for in its exact range,
// not from the whole second before it, where the end of the track before still sounds. A
// cut drawn on the waveform darkens its silence.
TEST_F(ClipDialogTest, SilencesAreFoundInTheTasksExactRange) {
    const std::string path = fixture::soundWithPauses(folder, "tracks.wav", {{0, 2.4}, {6, 9}}, 10);
    ClipTask track{QString::fromStdString(path), "00:00:02", "00:00:10", 10};
    track.exactBegin = 2.6;
    tasks.push_back(track);
    open(0);
    std::vector<ClipPart> parts;
    dialog->setAddPart([&](const ClipPart& part) { parts.push_back(part); });
    CClipPictureArea* area = dialog->pictureArea();
    ASSERT_TRUE(waitFor([&] { return area->isWaveformReady(); }));
    press(CClipDialog::kFindSilencesButton);
    EXPECT_TRUE(area->cuts().empty()) << "the silence at the track's start is no cut";
    press(CClipDialog::kAddPartsButton);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_NEAR(*parts[0].exactBegin, 6 - kSilenceMarginSeconds, 0.02);
    EXPECT_NEAR(*parts[0].exactEnd, 9 + kSilenceMarginSeconds, 0.02);
    EXPECT_EQ(parts[0].begin, "00:00:05");

    // Marked from the whole second, the track before's last sound makes a cut of the pause.
    press(CClipDialog::kResetButton);
    press(CClipDialog::kFindSilencesButton);
    ASSERT_EQ(area->cuts().size(), 1u);
    EXPECT_NEAR(area->cuts()[0].start, 2.4, 0.05);
    pauseAt(0);
    const QImage shot = dialog->grab(area->geometry()).toImage();
    const int y = area->height() / 4;
    const QColor cut = shot.pixelColor(area->xOfSeconds(4.5), y);
    const QColor sound = shot.pixelColor(area->xOfSeconds(7.5), y);
    EXPECT_LT(cut.lightness(), sound.lightness()) << "the band is darker than the screen";
}
