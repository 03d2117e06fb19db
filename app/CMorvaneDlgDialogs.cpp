// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs the main window opens for other parts of the program: one place each.

#include "CAbout.h"
#include "CCheckListCtrl.h"
#include "CClipDialog.h"
#include "CMorvaneDlg.h"
#include "CSettings.h"
#include "DesktopOpener.h"
#include "FileInfoProbe.h"
#include "TaskColumns.h"

// The clip dialog for task `row` (currentTaskRow), shown modally over the window.
void CMorvaneDlg::openClipDialog(int row) {
    // A new dialog window for each opening; it hands the player back to the panel on closing.
    CClipDialog dialog(list, row, preview, this);
    dialog.exec();
}

// Setting (1115): the settings dialog, shown modally; nothing is read back here.
void CMorvaneDlg::openSettingsDialog() {
    CSettings dialog(this);
    dialog.exec();
}

// File Information (1102): the first selected task's file, probed again; nothing opens
// without a selection or when the probe fails.
void CMorvaneDlg::openFileInformation() {
    const int row = list->GetFirstSelectedItem();
    if (row < 0)
        return;
    showFileInformation(engine(), list->GetItemText(row, TaskColumn::SourceFile),
                        list->GetItemText(row, TaskColumn::EndTime), this);
}

// About (1098 and the system menu's "Sorvanta..."): its links open through the desktop.
void CMorvaneDlg::openAboutBox() {
    CAbout about([](const QString& page) { DesktopOpener::current().openLocalPath(page); }, this);
    about.exec();
}
