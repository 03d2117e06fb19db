// SPDX-License-Identifier: GPL-3.0-or-later
// The Clip command through the main window: the clip dialog opens for every selected row in
// turn, each on its own task, and the preview player returns to the main window afterwards.

#include "CBitmapSlider.h"
#include "CClipDialog.h"
#include "CPreviewPanel.h"
#include "ClipDialogScript.h"
#include "ControlIds.h"
#include "PreviewBinding.h"
#include "TaskColumns.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

TEST_F(WindowTest, ClipOpensTheDialogForEachSelectedRowInTurn) {
    addThroughDialog({tone("a.wav", 2), tone("b.wav", 3), tone("c.wav", 4)});
    ASSERT_EQ(list()->GetItemCount(), 3);
    list()->SetItemSelected(2, true);
    list()->SetItemSelected(0, true);
    QString storedBegin;
    DialogScript script({
        [&](CClipDialog* dialog) {
            // Pause three quarters in (1.5 s), mark the begin there and keep it.
            press(dialog, CClipDialog::kPlayButton);
            auto* slider = controlById<CBitmapSlider>(dialog, CClipDialog::kPositionSlider);
            const QPoint at(slider->pixelOfValue(750), slider->height() / 2);
            QTest::mouseClick(slider, Qt::LeftButton, {}, at);
            QTimer::singleShot(200, dialog, [dialog, &storedBegin] {
                press(dialog, CClipDialog::kSetBeginButton);
                storedBegin = controlById<QLabel>(dialog, CClipDialog::kBeginText)->text();
                press(dialog, CClipDialog::kOkButton);
            });
        },
        [](CClipDialog* dialog) { press(dialog, CClipDialog::kCancelButton); },
    });
    click(1001);
    EXPECT_EQ(script.shownEnds, QStringList({"00:00:02", "00:00:04"}));
    EXPECT_EQ(storedBegin, "00:00:01");
    EXPECT_EQ(cell(0, TaskColumn::StartTime), storedBegin);
    EXPECT_EQ(cell(0, TaskColumn::EndTime), "00:00:02");
    EXPECT_EQ(cell(1, TaskColumn::StartTime), "00:00:00");
    EXPECT_EQ(cell(2, TaskColumn::StartTime), "00:00:00");
    EXPECT_EQ(cell(2, TaskColumn::EndTime), "00:00:04");
    // The player is back with the main window's panel, and its Play works again.
    EXPECT_EQ(PreviewBinding::boundWindow(), window->previewPanel());
    click(CPreviewPanel::kPlayButton);
    EXPECT_EQ(window->previewPanel()->playState(), "PAUSE");
    window->previewPanel()->Stop();
}

} // namespace
