// SPDX-License-Identifier: GPL-3.0-or-later
// What the progress dialog says during a run of many files at once: the whole run's line
// and bar agree with the window's title, the completed count with the rows, the time line
// says something from the first tick, and a paused run's rows say so. The run's clock is
// simulated; only the work is real.

#include "AVConvert.h"
#include "ControlIds.h"
#include "ConversionSettings.h"
#include "TaskColumns.h"
#include "WindowFixture.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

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
    QStringList inputs;
    for (int i = 0; i < files; ++i)
        inputs.append(tone("tone" + std::to_string(i) + ".wav", 300, "-ar 8000 -ac 1"));
    addThroughDialog(inputs);
    typeOutputFolder(outputFolder());
    window->runs().setConvertJobs(files);
    conversionSettings().splitLongFiles = false;
    double now = 100;
    window->runs().setClock([&] { return now; });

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
    runWith(1004, [&](CAVConvertDlg& dialog) {
        switch (step) {
        case Step::Converting:
            // Every file under way, none near its end.
            for (const QString& status : statuses()) {
                const int percent = convertingPercent(status);
                if (percent < 1 || percent > 60)
                    return false;
            }
            firstTimeLine = dialog.timeLine();
            now += 3;
            step = Step::Estimating;
            return false;
        case Step::Estimating: {
            if (!dialog.timeLine().startsWith("0:03"))
                return false;
            estimatedTimeLine = dialog.timeLine();
            QTest::mouseClick(controlById<QPushButton>(&dialog, CAVConvertDlg::kPauseButton),
                              Qt::LeftButton);
            pausedRows = statuses();
            pausedTotal = dialog.totalLine();
            pausedBar = dialog.totalPercent();
            pausedTimeLine = dialog.timeLine();
            title = window->windowTitle();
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
