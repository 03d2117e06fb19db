// SPDX-License-Identifier: GPL-3.0-or-later
// Sync a Library from the window: the dialog opened from the list's menu and from Output
// rules, its folders chosen through the file chooser, the counts of its plan, a run with the
// progress dialog and the summary, and a stopped run that leaves nothing half made.

#include "AVConvert.h"
#include "COutputRules.h"
#include "CRunSummary.h"
#include "CSyncDialog.h"
#include "ControlIds.h"
#include "ConversionSettings.h"
#include "SyncController.h"
#include "SyncPlan.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Every file under `root`, hidden ones too, relative and sorted.
std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

QPushButton* buttonOf(QWidget* dialog, int id) {
    return controlById<QPushButton>(dialog, id);
}

class SyncWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        library = media.path() / "library";
        copy = out.path() / "copy";
        fs::create_directories(library / "Album");
        fs::create_directories(copy);
        ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=frequency=440:duration=1 '" +
                                       (library / "Album" / "01 b.flac").string() + "'"));
        fs::copy_file(library / "Album" / "01 b.flac", library / "Album" / "02 c.flac");
        fs::copy_file(library / "Album" / "01 b.flac", library / "a.flac");
        ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i color=c=red:s=64x64 -frames:v 1 '" +
                                       (library / "Album" / "cover.jpg").string() + "'"));
        std::ofstream(library / "Album" / "list.m3u") << "01 b.flac\n02 c.flac\n";
        // The user's own file where the sync would put a.flac's output.
        std::ofstream(copy / "a.mp3") << "the user's";
    }

    // Opens the sync dialog from the empty list's menu and runs `act` on it; then closes it.
    void withSyncDialog(const std::function<void(CSyncDialog&)>& act) {
        QTimer::singleShot(0, [] {
            fixture::waitUntil([] { return QApplication::activePopupWidget() != nullptr; });
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            for (QAction* a : menu->actions())
                if (a->text() == "Sync a Library...")
                    chooseInMenu(menu, a);
            if (menu->isVisible())
                menu->close();
        });
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CSyncDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            seen = true;
            act(*dialog);
            if (dialog->isVisible())
                QTest::mouseClick(buttonOf(dialog, CSyncDialog::kCloseButton), Qt::LeftButton);
        });
        poll.start();
        // A right click on the empty list's invitation, as a new user finds it.
        ASSERT_TRUE(list()->isHidden());
        QTest::mouseClick(window.get(), Qt::RightButton, {}, list()->geometry().center());
        EXPECT_TRUE(seen);
        EXPECT_EQ(window->syncRuns(), nullptr);
    }

    // Both folders through the Browse buttons, then the plan they give.
    void chooseFolders(CSyncDialog& dialog) {
        chooser.folderAnswers.push_back(QString::fromStdString(library.string()));
        QTest::mouseClick(buttonOf(&dialog, CSyncDialog::kSourceBrowse), Qt::LeftButton);
        EXPECT_EQ(chooser.lastTitle, "Choose the library folder:");
        chooser.folderAnswers.push_back(QString::fromStdString(copy.string()));
        QTest::mouseClick(buttonOf(&dialog, CSyncDialog::kDestinationBrowse), Qt::LeftButton);
        EXPECT_EQ(chooser.lastTitle, "Choose the folder of the copy:");
        waitForPlan(dialog);
    }

    static void waitForPlan(CSyncDialog& dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.scanning(); }, 60000));
        ASSERT_TRUE(dialog.shownPlan()) << statusOf(dialog).toStdString();
    }

    static QString statusOf(CSyncDialog& dialog) {
        return controlById<QLabel>(&dialog, CSyncDialog::kStatusLine)->text();
    }

    using Counts = std::array<int, CSyncDialog::kCountKinds>;
    // convert, replace, copy, delete, up to date, left alone, of a plan made here.
    Counts countsOfPlan(const SyncOptions& options) {
        const SyncPlan plan = planSync(options, window->engine());
        return {plan.count(SyncAction::Convert),
                plan.count(SyncAction::Reconvert),
                plan.count(SyncAction::Copy) + plan.count(SyncAction::CopyCover) +
                    plan.count(SyncAction::RewritePlaylist),
                plan.count(SyncAction::Delete),
                plan.count(SyncAction::Keep),
                plan.count(SyncAction::LeftAlone)};
    }

    // The next runs' pipelines wait at their first packet until the run is stopped; `held`
    // says one is there.
    void holdRunsUntilStopped() {
        window->engine().pauseGate.setPace([this](const std::atomic<bool>& stop) {
            held = true;
            while (!stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }

    fs::path library;
    fs::path copy;
    std::atomic<bool> held{false};
};

TEST_F(SyncWindowTest, OutputRulesOpensTheSyncWithTheRulesItShows) {
    bool rulesSeen = false;
    bool syncSeen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* rules = qobject_cast<COutputRules*>(modal); rules && !rulesSeen) {
            rulesSeen = true;
            QTest::mouseClick(controlById<QCheckBox>(rules, 1156), Qt::LeftButton);
            QTest::mouseClick(buttonOf(rules, 1163), Qt::LeftButton);
        } else if (auto* sync = qobject_cast<CSyncDialog*>(modal); sync && sync->isVisible()) {
            syncSeen = true;
            poll.stop();
            // Windows-safe names in the rules make the copy's names card-safe.
            EXPECT_TRUE(controlById<QCheckBox>(sync, CSyncDialog::kCardSafeBox)->isChecked());
            QTest::keyClick(sync, Qt::Key_Escape);
        }
    });
    poll.start();
    click(1078);
    EXPECT_TRUE(rulesSeen);
    EXPECT_TRUE(syncSeen);
    EXPECT_TRUE(conversionSettings().outputRules.windowsSafe);
}

// The counts before the run are the plan's; the run makes the outputs; the plan made
// after it finds everything up to date, and the user's file is never touched.
TEST_F(SyncWindowTest, ShowsThePlanRunsItAndFindsTheCopyUpToDate) {
    withSyncDialog([&](CSyncDialog& dialog) {
        chooseFolders(dialog);
        const Counts expected = countsOfPlan(dialog.shownOptions());
        EXPECT_EQ(dialog.shownCounts(), expected);
        EXPECT_EQ(expected, (Counts{2, 0, 2, 0, 0, 1}));
        QPushButton* start = buttonOf(&dialog, CSyncDialog::kStartButton);
        ASSERT_TRUE(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);

        SyncController* runs = window->syncRuns();
        ASSERT_TRUE(runs && runs->summary());
        EXPECT_TRUE(runs->summary()->isVisible());
        EXPECT_TRUE(runs->summary()->headline().startsWith("Sync: 2 converted, 2 copied, 1 left "
                                                           "alone in"))
            << runs->summary()->headline().toStdString();
        EXPECT_EQ(filesUnder(copy),
                  (std::vector<std::string>{".sorvanta-sync", "Album/01 b.mp3", "Album/02 c.mp3",
                                            "Album/cover.jpg", "Album/list.m3u", "a.mp3"}));
        const fixture::Decoded decoded = fixture::decode((copy / "Album" / "01 b.mp3").string());
        EXPECT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.codec, "mp3float");
        EXPECT_NEAR(decoded.seconds(), 1.0, 0.05);
        std::ifstream playlist(copy / "Album" / "list.m3u");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(playlist), {}),
                  "01 b.mp3\n02 c.mp3\n");
        std::ifstream users(copy / "a.mp3");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(users), {}), "the user's");

        waitForPlan(dialog);
        EXPECT_EQ(dialog.shownCounts(), (Counts{0, 0, 0, 0, 4, 1}));
        EXPECT_FALSE(start->isEnabled());
        EXPECT_TRUE(statusOf(dialog).endsWith("the copy is up to date."))
            << statusOf(dialog).toStdString();
        QTest::mouseClick(controlById<QCheckBox>(&dialog, CSyncDialog::kDeleteBox), Qt::LeftButton);
    });

    // The next start offers the same library, copy and options, and plans them at once.
    window = startWindow();
    withSyncDialog([&](CSyncDialog& dialog) {
        EXPECT_EQ(controlById<QLineEdit>(&dialog, CSyncDialog::kSourceEdit)->text().toStdString(),
                  library.string());
        EXPECT_EQ(
            controlById<QLineEdit>(&dialog, CSyncDialog::kDestinationEdit)->text().toStdString(),
            copy.string());
        EXPECT_TRUE(controlById<QCheckBox>(&dialog, CSyncDialog::kDeleteBox)->isChecked());
        waitForPlan(dialog);
        EXPECT_EQ(dialog.shownCounts(), (Counts{0, 0, 0, 0, 4, 1}));
    });
}

// Held at its first packet, the run is paused, then stopped: nothing it began is left in
// the copy, the summary says so, and the next plan has the same work to do.
TEST_F(SyncWindowTest, PauseAndStopHoldAndLeaveNothingHalfMade) {
    holdRunsUntilStopped();
    withSyncDialog([&](CSyncDialog& dialog) {
        chooseFolders(dialog);
        const Counts before = dialog.shownCounts();
        bool stopped = false;
        QString pausedFace;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            SyncController* runs = window->syncRuns();
            if (stopped || !runs || !runs->progressDialog().isVisible() || !held)
                return;
            CAVConvertDlg& progress = runs->progressDialog();
            QTest::mouseClick(buttonOf(&progress, CAVConvertDlg::kPauseButton), Qt::LeftButton);
            pausedFace = buttonOf(&progress, CAVConvertDlg::kPauseButton)->text();
            EXPECT_TRUE(window->engine().paused());
            EXPECT_TRUE(progress.timeLine().startsWith("Paused"))
                << progress.timeLine().toStdString();
            QTest::mouseClick(buttonOf(&progress, CAVConvertDlg::kStopButton), Qt::LeftButton);
            stopped = true;
        });
        poll.start();
        QTest::mouseClick(buttonOf(&dialog, CSyncDialog::kStartButton), Qt::LeftButton);
        poll.stop();
        EXPECT_TRUE(stopped);
        EXPECT_EQ(pausedFace, "Resume");
        ASSERT_TRUE(window->syncRuns()->summary());
        // However many conversions had begun when the stop came, none was done.
        const SyncSummary& ended = window->syncRuns()->lastSummary();
        EXPECT_EQ(ended.stopped + ended.notDone, 4);
        EXPECT_EQ(ended.converted + ended.copied + ended.failed, 0);
        EXPECT_TRUE(ended.stoppedByUser);
        EXPECT_EQ(filesUnder(copy), (std::vector<std::string>{".sorvanta-sync", "a.mp3"}));
        waitForPlan(dialog);
        EXPECT_EQ(dialog.shownCounts(), before);
    });
}

// Ctrl+Q in the progress dialog asks, as during a conversion; a yes stops the sync, and the
// program closes once the stopped run has ended.
TEST_F(SyncWindowTest, ClosingDuringASyncStopsItFirst) {
    holdRunsUntilStopped();
    withSyncDialog([&](CSyncDialog& dialog) {
        chooseFolders(dialog);
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            SyncController* runs = window->syncRuns();
            if (!runs || !runs->progressDialog().isVisible() || !held)
                return;
            poll.stop();
            QTest::keyClick(&runs->progressDialog(), Qt::Key_Q, Qt::ControlModifier);
        });
        poll.start();
        QTest::mouseClick(buttonOf(&dialog, CSyncDialog::kStartButton), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(messages.questions, QStringList{"A sync is running. Stop it and close Sorvanta?"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(filesUnder(copy), (std::vector<std::string>{".sorvanta-sync", "a.mp3"}));
}

} // namespace
