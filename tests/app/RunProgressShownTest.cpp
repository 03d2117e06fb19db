// SPDX-License-Identifier: GPL-3.0-or-later
// What the progress dialog says during a run of many files at once: the whole run's line
// and bar agree with the window's title, the completed count with the rows, the time line
// says something from the first tick, and a paused run's rows say so. The run's clock is
// simulated and its pipelines are held at set points; only the work is real.

#include "AVConvert.h"
#include "ControlIds.h"
#include "ConversionSettings.h"
#include "TaskColumns.h"
#include "WindowFixture.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace {

// "Converting 37%" as 37; -1 for any other status.
int convertingPercent(const QString& status) {
    static const QRegularExpression converting("^Converting ([0-9]+)%$");
    const auto match = converting.match(status);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The share in the window's title, "67% — Sorvanta"; -1 without one.
int titlePercent(const QString& title) {
    static const QRegularExpression share("^([0-9]+)% — Sorvanta$");
    const auto match = share.match(title);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

TEST_F(WindowTest, TheProgressDialogAgreesWithTheTitleAndTheRowsAndAPausedRunSaysSo) {
    constexpr int files = 10;
    constexpr double seconds = 300;
    QStringList inputs;
    for (int i = 0; i < files; ++i)
        inputs.append(tone("tone" + std::to_string(i) + ".wav", seconds, "-ar 8000 -ac 1"));
    addThroughDialog(inputs);
    typeOutputFolder(outputFolder());
    window->runs().setConvertJobs(files);
    conversionSettings().splitLongFiles = false;
    double now = 100;
    window->runs().setClock([&] { return now; });
    // Every pipeline waits once every file has this many seconds converted: the run is caught
    // mid-way however fast the machine converts.
    std::atomic<double> holdAt = 6;
    AVConvert& engine = window->engine();
    engine.pauseGate.setPace([&](const std::atomic<bool>& stop) {
        const auto allReached = [&] {
            for (int task = 0; task < files; ++task)
                if (engine.taskSecondsDone[task].load() < holdAt.load())
                    return false;
            return true;
        };
        while (!stop && allReached())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });

    const auto statuses = [&] {
        QStringList texts;
        for (int row = 0; row < files; ++row)
            texts.append(cell(row, TaskColumn::Status));
        return texts;
    };
    enum class Step { Converting, Estimating, Resumed } step = Step::Converting;
    QString firstTimeLine, estimatedTimeLine, pausedTimeLine, pausedTotal, title;
    QStringList pausedRows;
    int pausedBar = -1;
    int completedRowsBefore = -1;
    double heldPercent = 0;
    runWith(1004, [&](CAVConvertDlg& dialog) {
        switch (step) {
        case Step::Converting:
            // Every file under way (held at 2% or more).
            for (const QString& status : statuses())
                if (convertingPercent(status) < 2)
                    return false;
            firstTimeLine = dialog.timeLine();
            now += 3;
            // Three seconds later every file has come further than the furthest now.
            {
                double furthest = 0;
                for (int task = 0; task < files; ++task)
                    furthest = std::max(furthest, engine.taskSecondsDone[task].load());
                holdAt = furthest + 3;
                heldPercent = std::floor(holdAt * 100 / seconds);
            }
            step = Step::Estimating;
            return false;
        case Step::Estimating: {
            if (!dialog.timeLine().startsWith("0:03"))
                return false;
            // Still estimating is a failure once every file is held, and so comes no further.
            if (dialog.timeLine().contains("estimating"))
                for (const QString& status : statuses())
                    if (convertingPercent(status) < heldPercent)
                        return false;
            estimatedTimeLine = dialog.timeLine();
            completedRowsBefore = int(statuses().filter(QRegularExpression("^Completed$")).size());
            QTest::mouseClick(controlById<QPushButton>(&dialog, CAVConvertDlg::kPauseButton),
                              Qt::LeftButton);
            pausedRows = statuses();
            pausedTotal = dialog.totalLine();
            pausedBar = dialog.totalPercent();
            pausedTimeLine = dialog.timeLine();
            title = window->windowTitle();
            holdAt = std::numeric_limits<double>::infinity();
            QTest::mouseClick(controlById<QPushButton>(&dialog, CAVConvertDlg::kPauseButton),
                              Qt::LeftButton);
            step = Step::Resumed;
            return true;
        }
        case Step::Resumed:
            return true;
        }
        return true;
    });

    ASSERT_EQ(step, Step::Resumed) << "the files never converted side by side";
    // From the first tick the time line says the time left is coming; three seconds later
    // it gives one.
    EXPECT_EQ(firstTimeLine, "0:00 elapsed, estimating...");
    EXPECT_TRUE(QRegularExpression("^0:03 elapsed, (about .* left|a few seconds left)$")
                    .match(estimatedTimeLine)
                    .hasMatch())
        << estimatedTimeLine.toStdString();
    // Paused: the rows that were converting say so, and the whole run's bar is the title's
    // share, counted in seconds, while no file has completed yet.
    EXPECT_EQ(completedRowsBefore, 0);
    const int completedRows = int(pausedRows.filter(QRegularExpression("^Completed$")).size());
    EXPECT_EQ(pausedRows.filter(QRegularExpression("^Paused$")).size(), files - completedRows)
        << pausedRows.join(", ").toStdString();
    EXPECT_GE(pausedBar, 1);
    EXPECT_EQ(titlePercent(title), pausedBar) << title.toStdString();
    EXPECT_EQ(pausedTotal, QString("%1% done, %2 of %3 task(s) completed")
                               .arg(pausedBar)
                               .arg(completedRows)
                               .arg(files));
    EXPECT_TRUE(pausedTimeLine.startsWith("Paused, 0:03 elapsed")) << pausedTimeLine.toStdString();

    for (int row = 0; row < files; ++row)
        EXPECT_EQ(cell(row, TaskColumn::Status), "Completed") << row;
    EXPECT_EQ(window->progressDialog().totalLine(), "100% done, 10 of 10 task(s) completed");
    EXPECT_EQ(window->progressDialog().totalPercent(), 100);
}
