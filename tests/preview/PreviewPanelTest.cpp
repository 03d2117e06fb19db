// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's preview panel on real generated files with SDL's dummy sound driver:
// play, pause, seeking, the slider and time text following the position, video pictures,
// stop, the finished event, volume, and staying inert without the
// player library.

#include "CBitmapSlider.h"
#include "CClipPictureArea.h"
#include "CControlButton.h"
#include "CPreviewPanel.h"
#include "MainWindowGeometry.h"
#include "MediaFixture.h"
#include "PlayerModule.h"
#include "PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <thread>

namespace {

using namespace previewtest;

// Drives the preview panel through the widgets of a real window and compares button faces, slider,
// time text and state with the player's own answers. The fixture loads the library, builds window
// and panel and finds the controls by id; addTask and select then hand over files, and click
// presses a button and delivers queued events. playState names what the next click on Play will
// do, so "PAUSE" means that a file is playing. The player module is shared by the whole process,
// so TearDown closes the panel after each test. The last test does without the fixture, because it
// needs the library unloaded.
class PreviewPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(PlayerModule::load());
        window = std::make_unique<QWidget>();
        window->resize(MainWindowGeometry::clientSize);
        panel = new CPreviewPanel(window.get());
        panel->RebindToMainWindow();
        window->show();
        play = controlById<CControlButton>(window.get(), CPreviewPanel::kPlayButton);
        stop = controlById<CControlButton>(window.get(), CPreviewPanel::kStopButton);
        position = controlById<CBitmapSlider>(window.get(), CPreviewPanel::kPositionSlider);
        volume = controlById<CBitmapSlider>(window.get(), CPreviewPanel::kVolumeSlider);
        // A fatal failure here makes gtest skip the test body, so the tests use these four
        // pointers without checking them.
        ASSERT_TRUE(play && stop && position && volume);
    }

    void TearDown() override {
        // gtest runs TearDown even after SetUp gave up, and a failed load leaves no panel. The
        // panel is closed first, while the window's controls still exist.
        if (panel)
            panel->Close();
        window.reset();
    }

    // TasksAdded tells the panel only that the list grew; the path reaches it later through
    // select. The result is the row to pass there, and it stays valid because no task is removed
    // during a test.
    int addTask(const std::string& path) {
        tasks.append(QString::fromStdString(path));
        panel->TasksAdded();
        return static_cast<int>(tasks.size()) - 1;
    }

    // The window hands the panel the last selected task.
    void select(std::initializer_list<int> rows) {
        // An empty list must not reach std::prev, which would step before its start; it becomes an
        // empty name, meaning that no task is selected.
        panel->SetTask(rows.size() == 0 ? QString() : tasks[*std::prev(rows.end())]);
    }

    void click(CControlButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    }

    // The faces seen in these tests: Play has 301 when disabled, 302 when ready and 310 while it
    // offers Pause; Stop has 303 when disabled and 304 when enabled.
    static int face(CControlButton* button) { return button->normalImageId(); }

    fixture::TempFolder folder;
    std::unique_ptr<QWidget> window;
    QStringList tasks;
    CPreviewPanel* panel = nullptr;
    CControlButton* play = nullptr;
    CControlButton* stop = nullptr;
    CBitmapSlider* position = nullptr;
    CBitmapSlider* volume = nullptr;
};

TEST_F(PreviewPanelTest, StartsWithItsControlsInPlaceAndTheButtonsDisabled) {
    for (int id : {1003, 1135, 1137, 1139, 1140, 1141}) {
        QWidget* control = controlById(window.get(), id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(control->pos(), MainWindowGeometry::rectOf(id).topLeft()) << id;
    }
    // The fixture's panel is already bound to the main window, so the state straight after
    // construction needs a second one that never is.
    auto fresh = std::make_unique<QWidget>();
    // Declared after its window, so it is destroyed before it.
    CPreviewPanel second(fresh.get());
    auto* freshPlay = controlById<CControlButton>(fresh.get(), 1003);
    auto* freshStop = controlById<CControlButton>(fresh.get(), 1135);
    EXPECT_FALSE(freshPlay->isEnabled());
    EXPECT_EQ(face(freshPlay), 301);
    EXPECT_EQ(freshPlay->shapeId(), 301);
    EXPECT_FALSE(freshStop->isEnabled());
    EXPECT_EQ(face(freshStop), 303);
    EXPECT_TRUE(controlById<CControlButton>(fresh.get(), 1137)->isEnabled());
    EXPECT_FALSE(controlById(fresh.get(), 1140)->isEnabled());
    EXPECT_EQ(controlById<CBitmapSlider>(fresh.get(), 1140)->GetRangeMax(), 10000);
    auto* freshVolume = controlById<CBitmapSlider>(fresh.get(), 1141);
    EXPECT_EQ(freshVolume->GetRangeMax(), 100000);
    EXPECT_EQ(freshVolume->GetPos(), 30000);
    EXPECT_TRUE(freshVolume->isEnabled());
    // Binding makes the position slider count thousandths.
    EXPECT_EQ(position->GetRangeMax(), 1000);
    // The level is full although a new panel's volume slider stands at 30000: the slider's place
    // counts only once it moves.
    EXPECT_EQ(panel->volumeLevel(), 65535);
}

TEST_F(PreviewPanelTest, PlayPauseSeekAndStop) {
    const int row = addTask(fixture::tone(folder, "tone.wav", 6));
    // Adding a task is enough to enable both buttons; none has been selected yet.
    EXPECT_EQ(face(play), 302);
    EXPECT_EQ(face(stop), 304);
    EXPECT_TRUE(play->isEnabled() && stop->isEnabled());
    select({row});

    click(play);
    EXPECT_EQ(panel->playState(), "PAUSE");
    EXPECT_EQ(face(play), 310);
    EXPECT_EQ(play->toolTip(), "Pause");
    EXPECT_TRUE(position->isEnabled());
    EXPECT_TRUE(panel->timersRunning());
    // Asked of the player, not the panel, so it proves that the file is really open.
    EXPECT_NEAR(playerDuration(), 6.0, 0.05);
    // The position is a fraction of the length, not seconds: 0.02 of six seconds is 0.12 s.
    ASSERT_TRUE(waitFor([] { return playerPosition() > 0.02f; }));

    click(play);
    EXPECT_EQ(panel->playState(), "PLAY");
    EXPECT_EQ(face(play), 302);
    EXPECT_EQ(play->toolTip(), "Play");
    // Pausing keeps the file open, so the next Play resumes instead of loading; the timers also
    // run on through the pause.
    EXPECT_FALSE(panel->loadOnPlay());
    EXPECT_TRUE(panel->timersRunning());

    // Seeking while paused stays paused at the new place.
    clickSlider(position, 500);
    // Compared with the slider's own value below, not with 500, because a click can only land on a
    // whole pixel and may miss the exact number.
    const float seekedTo = playerPosition();
    EXPECT_NEAR(seekedTo, position->GetPos() / 1000.0, 0.02);
    // A player still running would move by 0.3 / 6 = 0.05 in this time, so the exact comparison
    // below catches a seek that starts playback.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    settle();
    EXPECT_EQ(playerPosition(), seekedTo);
    EXPECT_EQ(panel->playState(), "PLAY");
    EXPECT_EQ(face(play), 302);

    // Play resumes the open file from there; a seek while playing keeps playing.
    click(play);
    EXPECT_EQ(panel->playState(), "PAUSE");
    ASSERT_TRUE(waitFor([&] { return playerPosition() > seekedTo + 0.01f; }));
    clickSlider(position, 200);
    ASSERT_TRUE(waitFor([&] { return playerPosition() > 0.22f; }));
    EXPECT_EQ(panel->playState(), "PAUSE");

    click(stop);
    EXPECT_EQ(panel->playState(), "PLAY");
    EXPECT_EQ(face(play), 302);
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(face(stop), 304);
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(position->isEnabled());
    EXPECT_EQ(position->GetPos(), 0);
    // Stop differs from pause here: the file is given up, so the next Play has to load it again.
    EXPECT_TRUE(panel->loadOnPlay());
    EXPECT_FALSE(panel->timersRunning());
    // Stop closes the player.
    EXPECT_EQ(playerDuration(), 0.0);
}

TEST_F(PreviewPanelTest, SliderAndTimeTextFollowThePlayingPosition) {
    const int row = addTask(fixture::tone(folder, "tone.wav", 4));
    select({row});
    auto* time = controlById<QLabel>(window.get(), CPreviewPanel::kTimeText);
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(time->text().isEmpty());
    click(play);
    // 300 thousandths of four seconds is 1.2 s, far enough for the text to have left second 0.
    ASSERT_TRUE(waitFor([&] { return position->GetPos() >= 300; }));
    // The played part, from the start to the thumb, is marked; the time text agrees.
    click(play);
    // Playback is paused by now, so the position holds still while the mark, the text and the
    // drawn slider are compared with it.
    const int at = position->GetPos();
    EXPECT_EQ(position->GetMarkMode(), 2);
    EXPECT_EQ(position->GetMarkBegin(), 0);
    EXPECT_EQ(position->GetMarkEnd(), at);
    // Seconds are cut, not rounded: at 310 the position is 310 * 4 / 1000 = 1.24 s and the text
    // shows 00:00:01.
    EXPECT_EQ(time->text(), QStringLiteral("00:00:0%1 / 00:00:04").arg(int(at * 4 / 1000.0)));
    const QImage shot = position->grab().toImage();
    // Tells the marked part by its colour, clearly more red than blue, in the middle row of the
    // slider.
    const auto accent = [&](int x) {
        const QColor c = shot.pixelColor(x, position->height() / 2);
        return c.red() - c.blue() > 60;
    };
    // The samples lie a full thumb width to either side, so the thumb's own picture is not
    // measured.
    const int thumb = position->pixelOfValue(at);
    EXPECT_TRUE(accent(thumb - position->GetThumbWidth()));
    EXPECT_FALSE(accent(thumb + position->GetThumbWidth()));
    // A seek while paused moves both at once.
    clickSlider(position, 800);
    EXPECT_EQ(position->GetMarkEnd(), position->GetPos());
    // 0.8 of four seconds is 3.2 s, shown as 3; a few thousandths lost to the pixel grid do not
    // change the text.
    EXPECT_EQ(time->text(), QStringLiteral("00:00:03 / 00:00:04"));
    // The keys seek as well.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(position, Qt::Key_PageUp);
    // Ten presses take the slider from about 800 to 600, 20 for each Page Up, and 0.6 of four
    // seconds is 2.4 s, shown as 2.
    settle();
    EXPECT_NEAR(position->GetPos(), 600, 5);
    EXPECT_NEAR(playerPosition(), position->GetPos() / 1000.0, 0.02);
    EXPECT_EQ(time->text(), QStringLiteral("00:00:02 / 00:00:04"));
    click(stop);
    EXPECT_EQ(position->GetPos(), 0);
    EXPECT_EQ(position->GetMarkEnd(), 0);
    EXPECT_TRUE(time->text().isEmpty());
}

TEST_F(PreviewPanelTest, VideoPicturesShowInThePictureAreaInTheirShape) {
    const std::string video = folder.file("red.mkv");
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i color=c=red:s=160x120:r=25:d=3 -f lavfi -i "
                                   "sine=duration=3 -c:v mpeg4 -c:a pcm_s16le -shortest '" +
                                   video + "'"));
    select({addTask(video)});
    auto* area = controlById<CClipPictureArea>(window.get(), CPreviewPanel::kPictureArea);
    ASSERT_NE(area, nullptr);
    click(play);
    ASSERT_TRUE(waitFor([&] { return area->hasPicture(); }));
    const QImage shot = window->grab(area->geometry()).toImage();
    // The limits are loose because the lossy video codec and the colour conversion do not give
    // back pure red.
    const auto isRed = [&](int x) {
        const QColor c = shot.pixelColor(x, shot.height() / 2);
        return c.red() > 150 && c.green() < 80;
    };
    // Counting red pixels along the middle row measures the width of the drawn picture. For an
    // area 124 pixels high, (124 - 4) * 4 / 3 gives 160.
    int redWide = 0;
    for (int x = 0; x < shot.width(); ++x)
        redWide += isRed(x);
    // 4:3 at the area's height less its two-pixel border.
    EXPECT_NEAR(redWide, (shot.height() - 4) * 4 / 3, 3);
    EXPECT_TRUE(isRed(shot.width() / 2));
    // The area is wider than 4:3, so the picture leaves a bar at each side, and this pixel lies in
    // the left one.
    EXPECT_FALSE(isRed(8));
    click(stop);
    EXPECT_FALSE(area->hasPicture());
}

TEST_F(PreviewPanelTest, PlaysTheTaskItWasGivenAndReloadsAfterStop) {
    // The three files differ in length, so the player's duration tells which one was loaded; row 1
    // is the three-second file.
    addTask(fixture::tone(folder, "two.wav", 2));
    addTask(fixture::tone(folder, "three.wav", 3));
    const int last = addTask(fixture::tone(folder, "four.wav", 4));
    select({last});
    QSignalSpy loading(panel, &CPreviewPanel::loadingTask);
    click(play);
    EXPECT_NEAR(playerDuration(), 4.0, 0.05);
    // One press of Play announces one load.
    EXPECT_EQ(loading.count(), 1);
    // A click in the list stops the preview (the main window calls Stop); the next Play
    // loads the task chosen then.
    select({1});
    panel->Stop();
    click(play);
    EXPECT_NEAR(playerDuration(), 3.0, 0.05);
    EXPECT_EQ(panel->playState(), "PAUSE");
}

TEST_F(PreviewPanelTest, PlayingToTheEndStopsThePreview) {
    const int row = addTask(fixture::tone(folder, "short.wav", 0.4));
    select({row});
    click(play);
    ASSERT_EQ(panel->playState(), "PAUSE");
    // No click ends the playback: the player's finished event does, and it arrives only because
    // waitFor runs the event loop.
    ASSERT_TRUE(waitFor([&] { return panel->playState() == "PLAY"; }));
    EXPECT_TRUE(panel->loadOnPlay());
    EXPECT_FALSE(position->isEnabled());
    EXPECT_FALSE(panel->timersRunning());
    EXPECT_EQ(face(play), 302);
    // Reaching the end closes the file just as Stop does, which is why Play must load it again
    // below.
    EXPECT_FALSE(panel->isFileOpen());
    // Play again loads it again and plays it.
    click(play);
    EXPECT_EQ(panel->playState(), "PAUSE");
    EXPECT_NEAR(playerDuration(), 0.4, 0.05);
}

// PreviewFinished carries no file, so the panel has to judge for itself whether the file it has
// open really ended. Here it is called by hand, early in a five-second tone, once playing and once
// paused.
TEST_F(PreviewPanelTest, FinishedEventOfAnEarlierFileLeavesThePlayingOneAlone) {
    const int row = addTask(fixture::tone(folder, "long.wav", 5));
    select({row});
    click(play);
    ASSERT_EQ(panel->playState(), "PAUSE");
    // The event of a file closed since arrives while this one plays.
    panel->PreviewFinished();
    EXPECT_EQ(panel->playState(), "PAUSE");
    EXPECT_TRUE(panel->isFileOpen());
    EXPECT_NEAR(playerDuration(), 5.0, 0.05);
    // Paused in the middle is not the end either.
    click(play);
    panel->PreviewFinished();
    EXPECT_TRUE(panel->isFileOpen());
    EXPECT_FALSE(panel->loadOnPlay());
}

TEST_F(PreviewPanelTest, LateFinishedEventOfAClosedFileDoesNotStopTheNextOne) {
    // 0.3 s ends quickly, while five seconds outlast the waits below, so the second file cannot
    // end by itself during the test.
    const int shortRow = addTask(fixture::tone(folder, "short.wav", 0.3));
    const int longRow = addTask(fixture::tone(folder, "long.wav", 5));
    select({shortRow});
    click(play);
    ASSERT_EQ(panel->playState(), "PAUSE");
    // Waiting without the event loop: the end-of-file event of this file stays queued...
    ASSERT_TRUE(fixture::waitUntil([] { return playerPosition() >= 1.0f; }));
    // The position reaches its end a moment before the player reports it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // ...while the user moves on to another task and plays it.
    panel->Stop();
    select({longRow});
    // Not click(), which would run the event loop and deliver the late event before the checks on
    // the new file's start.
    QTest::mouseClick(play, Qt::LeftButton, {}, play->rect().center());
    ASSERT_EQ(panel->playState(), "PAUSE");
    ASSERT_NEAR(playerDuration(), 5.0, 0.05);
    // Now the late event arrives; the new file plays on.
    QTest::qWait(300);
    ASSERT_EQ(panel->playState(), "PAUSE");
    EXPECT_TRUE(panel->isFileOpen());
    EXPECT_NEAR(playerDuration(), 5.0, 0.05);
    // An open file could also be standing still; a moving position shows that it plays.
    EXPECT_TRUE(waitFor([] { return playerPosition() > 0.02f; }));
}

TEST_F(PreviewPanelTest, StopWithoutASelectedTaskDisablesBothButtons) {
    const int row = addTask(fixture::tone(folder, "tone.wav", 3));
    select({row});
    click(play);
    // Stop reads the selected task when it runs, so the selection is cleared first; with a task
    // still selected, Play would stay enabled.
    select({});
    panel->Stop();
    EXPECT_FALSE(play->isEnabled());
    EXPECT_EQ(face(play), 301);
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_EQ(face(stop), 303);
    // The next Stop with a selected task gives Play back; Stop waits for added tasks.
    select({row});
    panel->Stop();
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(face(play), 302);
    EXPECT_FALSE(stop->isEnabled());
    addTask(fixture::tone(folder, "more.wav", 1));
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_EQ(face(stop), 304);
}

TEST_F(PreviewPanelTest, FileThatDoesNotOpenStartsNothing) {
    const int row = addTask(folder.file("missing.wav"));
    select({row});
    // The second attempt shows that a failed open leaves nothing behind: Play must try to load
    // again, not resume a file that never opened.
    for (int attempt = 0; attempt < 2; ++attempt) {
        click(play);
        EXPECT_EQ(panel->playState(), "PLAY");
        EXPECT_EQ(face(play), 302);
        EXPECT_FALSE(position->isEnabled());
        EXPECT_FALSE(panel->timersRunning());
        EXPECT_TRUE(panel->loadOnPlay());
    }
    // A name too long for the player's buffer is refused, never shortened to another file.
    const QString longName = QString::fromStdString(folder.file(std::string(300, 'a') + ".wav"));
    // 304 characters for the name alone, before the folder is added.
    panel->SetTask(longName);
    click(play);
    EXPECT_EQ(panel->playState(), "PLAY");
}

TEST_F(PreviewPanelTest, VolumeIsCappedAtTheFullLevel) {
    PlayerModule::SetVolume(1234);
    panel->RebindToMainWindow();
    int level = 0;
    PlayerModule::GetVolume(&level);
    EXPECT_EQ(level, 1234) << "the player keeps its volume until the slider moves";
    // The slider runs to 100000 but the level ends at 65535. The cases take the last value copied
    // as it is and the first one capped, 65536.
    const struct {
        int slider;
        int level;
    } cases[] = {{0, 0}, {30000, 30000}, {65535, 65535}, {65536, 65535}, {100000, 65535}};
    for (const auto& c : cases) {
        // Sent as a signal because a mouse click reaches only values that fall on a pixel, which
        // could miss 65535 and 65536.
        emit volume->moving(CPreviewPanel::kVolumeSlider, c.slider);
        EXPECT_EQ(panel->volumeLevel(), c.level) << c.slider;
        // The panel's own level and the player's must agree, so the cap applies before the value
        // is passed on.
        PlayerModule::GetVolume(&level);
        EXPECT_EQ(level, c.level) << c.slider;
    }
    // A real drag to the far end; a key.
    clickSlider(volume, 100000);
    EXPECT_EQ(panel->volumeLevel(), 65535);
    QTest::keyClick(volume, Qt::Key_Home);
    settle();
    EXPECT_EQ(panel->volumeLevel(), 0);
}

TEST(PreviewPanelWithoutPlayer, StaysInertWithoutTheLibrary) {
    // The test relies on a failed load leaving no library bound, even when an earlier test had
    // bound one.
    ASSERT_FALSE(PlayerModule::load("/nowhere/libPlayerModule.so"));
    QWidget window;
    fixture::TempFolder folder;
    CPreviewPanel panel(&window);
    panel.RebindToMainWindow();
    panel.TasksAdded();
    // The file is real and playable, so only the absent library can keep Play from starting.
    panel.SetTask(QString::fromStdString(fixture::tone(folder, "tone.wav", 1)));
    auto* play = controlById<CControlButton>(&window, 1003);
    QTest::mouseClick(play, Qt::LeftButton, {}, play->rect().center());
    settle();
    EXPECT_EQ(panel.playState(), "PLAY");
    EXPECT_EQ(play->normalImageId(), 302);
    emit controlById<CBitmapSlider>(&window, 1141)->moving(1141, 80000);
    // 80000 is capped even here: the panel keeps the level itself and does not need the player for
    // it.
    EXPECT_EQ(panel.volumeLevel(), 65535);
    panel.PreviewFinished();
    panel.Stop();
    panel.Close();
    EXPECT_EQ(panel.playState(), "PLAY");
    // Binds the library again for tests that run later in this process.
    ASSERT_TRUE(PlayerModule::load());
}

} // namespace
