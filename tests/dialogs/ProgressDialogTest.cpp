// SPDX-License-Identifier: GPL-3.0-or-later
// The progress dialog on its own: each showing starts from the first look, Stop asks the
// owner once, the close box and the closing keys ask to close the program, other keys do
// nothing, and a stop under way says so.

#include "CAVConvertDlg.h"
#include "ControlIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {} // namespace

TEST(ProgressDialog, StartsFreshStopsOnceAndClosesOnlyWhenTheOwnerSays) {
    CAVConvertDlg dialog;
    QSignalSpy stops(&dialog, &CAVConvertDlg::stopPressed);
    QSignalSpy closes(&dialog, &CAVConvertDlg::closeRequested);
    QSignalSpy shutdown(&dialog, &CAVConvertDlg::shutdownToggled);
    dialog.show();
    EXPECT_EQ(dialog.currentLine(), "Converting...");
    EXPECT_EQ(dialog.totalLine(), "Converting...");
    controlById<QCheckBox>(&dialog, CAVConvertDlg::kShutdownBox)->click();
    ASSERT_GE(shutdown.size(), 2);
    EXPECT_TRUE(shutdown.last().at(0).toBool());

    dialog.SetCurrentLine("song.mp3   45% has completed");
    dialog.SetTotalLine("40% done, 2 of 5 task(s) completed");
    dialog.SetCurrentPercent(45);
    dialog.SetTotalPercent(40);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(stops.size(), 0);

    // The close box and the program's closing keys leave the asking to the owner.
    EXPECT_FALSE(dialog.close());
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(&dialog, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(closes.size(), 3);
    EXPECT_EQ(stops.size(), 0);
    controlById<QPushButton>(&dialog, CAVConvertDlg::kStopButton)->click();
    EXPECT_EQ(stops.size(), 1);
    dialog.ShowStopping();
    EXPECT_EQ(dialog.currentLine(), "Stopping...");
    dialog.SetCurrentLine("song.mp3   46% has completed"); // a late tick
    EXPECT_EQ(dialog.currentLine(), "Stopping...");
    auto* stop = controlById<QPushButton>(&dialog, CAVConvertDlg::kStopButton);
    EXPECT_FALSE(stop->isEnabled());
    dialog.close();
    EXPECT_EQ(stops.size(), 1);
    EXPECT_TRUE(dialog.isVisible());

    dialog.finish();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The next showing starts from the first look again, the power-off box clear.
    dialog.show();
    EXPECT_EQ(dialog.currentLine(), "Converting...");
    EXPECT_EQ(dialog.currentPercent(), 0);
    EXPECT_FALSE(controlById<QCheckBox>(&dialog, CAVConvertDlg::kShutdownBox)->isChecked());
    EXPECT_FALSE(shutdown.last().at(0).toBool());
    EXPECT_TRUE(controlById<QPushButton>(&dialog, CAVConvertDlg::kStopButton)->isEnabled());
    stop->click();
    EXPECT_EQ(stops.size(), 2);
}

TEST(ProgressDialog, TheKeyboardStartsOnStopNotOnThePowerOffBox) {
    CAVConvertDlg dialog;
    QSignalSpy stops(&dialog, &CAVConvertDlg::stopPressed);
    QSignalSpy shutdown(&dialog, &CAVConvertDlg::shutdownToggled);
    for (int showing = 0; showing < 2; ++showing) {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // A stray Space must not ask for the machine to be powered off.
        auto* stop = controlById<QPushButton>(&dialog, CAVConvertDlg::kStopButton);
        EXPECT_EQ(QApplication::focusWidget(), stop);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(stops.size(), showing + 1);
        EXPECT_FALSE(controlById<QCheckBox>(&dialog, CAVConvertDlg::kShutdownBox)->isChecked());
        EXPECT_FALSE(shutdown.last().at(0).toBool());
        // The box had the focus when the run ended; the next showing starts on Stop again.
        controlById<QCheckBox>(&dialog, CAVConvertDlg::kShutdownBox)->setFocus();
        dialog.finish();
    }
}
