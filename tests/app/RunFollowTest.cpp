// SPDX-License-Identifier: GPL-3.0-or-later
// Following a run through the window: every running row's progress, the dialog's first
// line and time line, the window's title, Pause and Resume, the estimate against the real
// time left, and the summary and notification at the end.

#include "AVConvert.h"
#include "CRunSummary.h"
#include "ControlIds.h"
#include "ConversionSettings.h"
#include "RunProgress.h"
#include "TaskColumns.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

// Three equal files on three jobs. While all three convert, each row shows its own
// progress and the first line names the task started last; Pause holds every output for a
// second; after Resume the estimate stays near the real time left and every file is whole.
TEST_F(WindowTest, AParallelRunShowsEveryRowPausesWholeAndEstimatesTheTimeLeft) {
    const double length = 900;
    const QStringList names = {"a.wav", "b.wav", "c.wav"};
    QStringList inputs;
    for (const QString& name : names)
        inputs.append(tone(name.toStdString(), length, "-ar 22050 -ac 1"));
    addThroughDialog(inputs);
    typeOutputFolder(outputFolder());
    window->runs().setConvertJobs(3);
    // One encoder per task: the three tasks share the machine evenly.
    conversionSettings().splitLongFiles = false;

    const auto sizes = [&] {
        QMap<QString, qint64> all;
        for (const QFileInfo& file : QDir(outputFolder()).entryInfoList(QDir::Files | QDir::Hidden))
            all.insert(file.fileName(), file.size());
        return all;
    };
    enum class Step { Waiting, Settling, Held, Running } step = Step::Waiting;
    Clock::time_point heldAt, lastChange;
    QMap<QString, qint64> held, last;
    QStringList rowsWhileHeld;
    QString timeLineWhileHeld, titleWhileRunning, firstLine, expectedFirst;
    bool sizesSteady = false;
    struct Sample {
        double at;
        double left;
    };
    std::vector<Sample> samples;
    double endedAt = 0;
    QObject::connect(&window->progressDialog(), &QDialog::finished,
                     [&] { endedAt = window->runs().runSeconds(); });
    const auto statuses = [&] {
        QStringList texts;
        for (int row = 0; row < 3; ++row)
            texts.append(cell(row, TaskColumn::Status));
        return texts;
    };
    // The run's clock moves with its work (a steady 100 s of sound a second) and jumps a
    // minute while the run is paused, so the estimate is checked against the time its own
    // clock says is left, however fast the machine converts and whatever else it does.
    double pausedFor = 0;
    window->runs().setClock(
        [&] { return runProgressOf(window->engine()).secondsDone / 100 + pausedFor; });
    // Every pipeline waits once all three files have 5% converted, until Pause is clicked:
    // the three rows are caught converting side by side however fast the machine is.
    std::atomic<bool> pauseClicked{false};
    AVConvert& engine = window->engine();
    engine.pauseGate.setPace([&](const std::atomic<bool>& stop) {
        const auto allReached = [&] {
            for (int task = 0; task < 3; ++task)
                if (engine.taskSecondsDone[task].load() < length / 20)
                    return false;
            return true;
        };
        while (!stop && !pauseClicked && allReached())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    runWith(1004, [&](CAVConvertDlg& dialog) {
        const AVConvert& e = window->engine();
        auto* pause = controlById<QPushButton>(&dialog, CAVConvertDlg::kPauseButton);
        switch (step) {
        case Step::Waiting: {
            static const QRegularExpression converting("^Converting ([0-9]+)%$");
            for (const QString& status : statuses()) {
                const auto match = converting.match(status);
                if (!match.hasMatch() || match.captured(1).toInt() < 3)
                    return false;
            }
            firstLine = dialog.currentLine();
            expectedFirst = names[std::clamp(e.lastStartedTask.load(), 0, 2)] + "   ";
            titleWhileRunning = window->windowTitle();
            QTest::mouseClick(pause, Qt::LeftButton);
            pauseClicked = true;
            lastChange = Clock::now();
            last = sizes();
            step = Step::Settling;
            return false;
        }
        case Step::Settling: {
            // What was under way when the pause came is written; once the three pipelines
            // wait at the gate nothing moves, and the rows show where they stopped.
            if (e.pauseGate.waiting() < 3)
                return false;
            const QMap<QString, qint64> now = sizes();
            const QStringList rowsNow = statuses();
            if (now != last || rowsNow != rowsWhileHeld) {
                last = now;
                rowsWhileHeld = rowsNow;
                lastChange = Clock::now();
            }
            if (secondsSince(lastChange) < 0.3)
                return false;
            held = now;
            heldAt = Clock::now();
            rowsWhileHeld = statuses();
            step = Step::Held;
            return false;
        }
        case Step::Held:
            if (secondsSince(heldAt) < 1.0)
                return false;
            sizesSteady = sizes() == held && statuses() == rowsWhileHeld;
            timeLineWhileHeld = dialog.timeLine();
            EXPECT_EQ(pause->text(), "Resume");
            pausedFor += 60;
            QTest::mouseClick(pause, Qt::LeftButton);
            step = Step::Running;
            return false;
        case Step::Running: {
            const double fraction = runProgressOf(e).fraction();
            const std::optional<double> left = window->runs().remainingSeconds();
            if (fraction >= 0.1 && fraction <= 0.85 && left)
                samples.push_back({window->runs().runSeconds(), *left});
            return false;
        }
        }
        return false;
    });

    ASSERT_EQ(step, Step::Running) << "the three tasks never converted side by side";
    EXPECT_TRUE(firstLine.startsWith(expectedFirst)) << firstLine.toStdString();
    EXPECT_TRUE(QRegularExpression("^[0-9]+% — Sorvanta$").match(titleWhileRunning).hasMatch())
        << titleWhileRunning.toStdString();
    EXPECT_EQ(window->windowTitle(), "Sorvanta");
    EXPECT_FALSE(held.isEmpty());
    EXPECT_TRUE(sizesSteady) << "an output grew or a row moved while paused";
    EXPECT_TRUE(timeLineWhileHeld.startsWith("Paused, ")) << timeLineWhileHeld.toStdString();

    // The estimate once a tenth is done, against the time left on the run's clock: the
    // middle of its errors within a half. This catches an estimate that is wrong in kind
    // (paused time counted, seconds taken for minutes); how close it comes, and how the
    // opening of files weighs, is the engine's RunEstimate test.
    ASSERT_GE(samples.size(), 3u);
    std::vector<double> errors;
    for (const Sample& s : samples)
        errors.push_back(std::fabs(s.left - (endedAt - s.at)) / (endedAt - s.at));
    std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
    EXPECT_LT(errors[errors.size() / 2], 0.5);

    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(row, TaskColumn::Status), "Completed");
        const QString output = outputFile(QString(names[row]).replace(".wav", ".mp3"));
        const fixture::Decoded out = fixture::decode(output.toStdString());
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.samples, static_cast<std::int64_t>(length * 44100));
    }
    ASSERT_NE(window->runs().summary(), nullptr);
    EXPECT_TRUE(window->runs().summary()->headline().startsWith("3 completed in "));
    // The task bar entry followed the run and was taken away at its end.
    EXPECT_FALSE(notifier.progress.isEmpty());
    EXPECT_FALSE(notifier.progressVisible);
}

// The summary counts what each task came to, with the reasons of the failures, opens the
// outputs' folder; the desktop is told only when nobody looks at the window.
TEST_F(WindowTest, TheSummarySaysHowTheRunEndedAndTheDesktopHearsWhenNobodyLooks) {
    addThroughDialog({tone("one.wav", 1), tone("gone.wav", 1), tone("two.wav", 1.5)});
    ASSERT_TRUE(QFile::remove(mediaFile("gone.wav")));
    typeOutputFolder(outputFolder());
    window->runs().setConvertJobs(2);
    // The user has gone to another program while the files convert.
    runWith(1004, [&](CAVConvertDlg&) {
        // A window that takes the focus and goes away leaves the program without an
        // active window, as when another program has it.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        elsewhere.hide();
        EXPECT_EQ(QApplication::activeWindow(), nullptr);
        return false;
    });
    CRunSummary* summary = window->runs().summary();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_TRUE(QRegularExpression("^2 completed, 1 failed in [0-9]+ s\\.$")
                    .match(summary->headline())
                    .hasMatch())
        << summary->headline().toStdString();
    EXPECT_EQ(summary->failures(), QStringList({"gone.wav: No such file or directory"}));
    ASSERT_EQ(notifier.notes.size(), 1);
    EXPECT_EQ(notifier.notes[0].title, "Conversion finished");
    EXPECT_EQ(notifier.notes[0].body, summary->headline());
    controlById<QPushButton>(summary, CRunSummary::kOpenFolder)->click();
    ASSERT_EQ(opened.opened.size(), 1);
    EXPECT_EQ(opened.opened[0], QUrl::fromLocalFile(outputFolder()));
    controlById<QPushButton>(summary, CRunSummary::kOk)->click();
    EXPECT_FALSE(summary->isVisible());

    // Stopped while the user watches: the summary says so, the desktop hears nothing.
    addThroughDialog({tone("long.wav", 240)});
    conversionSettings().splitLongFiles = false;
    list()->SetCheck(0, false);
    list()->SetCheck(2, false);
    list()->SetCheck(1, false);
    holdRunsAt(0, 3);
    runWith(1004, [&](CAVConvertDlg& dialog) {
        dialog.activateWindow();
        if (window->engine().progressPercent < 3 || !QApplication::activeWindow())
            return false;
        controlById<QPushButton>(&dialog, CAVConvertDlg::kStopButton)->click();
        return true;
    });
    EXPECT_TRUE(summary->isVisible());
    EXPECT_TRUE(summary->headline().startsWith("0 completed, 1 stopped in "))
        << summary->headline().toStdString();
    // It names the partial output the stop kept.
    EXPECT_EQ(summary->failures(),
              QStringList{"long.wav: stopped, the part converted so far is kept as "
                          "long.partial.mp3"});
    EXPECT_EQ(notifier.notes.size(), 1);
}

// The settings file's number of files at once is what a run converts at once.
TEST_F(WindowTest, TheSettingsFilesJobsAreTheRunsJobs) {
    QDir().mkpath(programFolder() + "/bin");
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Encoding]\nJobs=1\n");
    file.close();
    window = startWindow();
    addThroughDialog({tone("one.wav", 1), tone("two.wav", 1)});
    typeOutputFolder(outputFolder());
    runWith(1004, [](CAVConvertDlg&) { return true; });
    EXPECT_EQ(window->engine().jobs, 1);
    EXPECT_EQ(cell(1, TaskColumn::Status), "Completed");
}
