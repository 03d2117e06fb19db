// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs and pages the main window opens for other parts of the program: one place each.

#include "CAbout.h"
#include "CClipDialog.h"
#include "CMorvaneDlg.h"
#include "COutputRules.h"
#include "CPageViewer.h"
#include "CSettings.h"
#include "ConversionSettings.h"
#include "DesktopOpener.h"
#include "FileInfoProbe.h"
#include "MessageBox.h"
#include "OutputFolderBox.h"
#include "OutputProfile.h"
#include "RuledSources.h"
#include "TaskList.h"

#include <QComboBox>
#include <QFileInfo>

#include <algorithm>

// The clip dialog for task `row`, shown modally over the window; OK writes
// the marked range into the row.
void CMorvaneDlg::openClipDialog(int row) {
    // A new dialog window for each opening; it hands the player back to the panel on closing.
    CClipDialog dialog(tasks->clipTask(row), preview, this);
    // Each part marked goes below the ones before it, in the order they were marked.
    int lastPart = row;
    dialog.setAddPart([this, row, &lastPart](const ClipPart& part) {
        if (row >= tasks->count())
            return;
        std::optional<ExactRange> exact;
        if (part.exactBegin)
            exact = ExactRange{*part.exactBegin, part.exactEnd};
        lastPart = tasks->insertPart(lastPart, part.begin, part.end, exact);
    });
    if (dialog.exec() == QDialog::Accepted && row < tasks->count())
        tasks->setClipRange(row, dialog.task().begin, dialog.task().end);
}

// Setting (1115): the settings dialog, shown modally; nothing is read back here.
void CMorvaneDlg::openSettingsDialog() {
    CSettings dialog(this);
    dialog.setSettingsFile(places.settingsFile);
    dialog.exec();
}

// Output rules (1078): its preview names the tasks of the next run (the checked rows, or
// every row when none is checked) in the folder the box shows, with the profile's extension.
void CMorvaneDlg::openOutputRules() {
    std::vector<int> rows;
    for (int row = 0; row < tasks->count(); ++row)
        if (tasks->checked(row))
            rows.push_back(row);
    if (rows.empty())
        for (int row = 0; row < tasks->count(); ++row)
            rows.push_back(row);
    OutputRulesPreview preview;
    preview.outputFolder = outputBox->box()->currentText();
    preview.extension = extensionFromSelectorText(profileBox->currentText().toStdString());
    const OutputProfile* profile = profileAtPosition(profileBox->currentIndex());
    preview.extensionFromSound = profile && profile->profileId == kProfileCopy;
    preview.sources = ruledSourcesOf(*tasks, rows, OutputRules{});
    const auto selected = std::find(rows.begin(), rows.end(), tasks->firstSelected());
    preview.selected = selected == rows.end() ? -1 : static_cast<int>(selected - rows.begin());
    COutputRules dialog(conversionSettings().outputRules, places.settingsFile, std::move(preview),
                        this);
    dialog.exec();
}

// File Information (1102): the first selected task's file, probed again; nothing opens
// without a selection or when the probe fails.
void CMorvaneDlg::openFileInformation() {
    const int row = tasks->firstSelected();
    if (row < 0)
        return;
    showFileInformation(engine(), tasks->path(row), tasks->endText(row), this);
}

// About (1098 and the system menu's "Sorvanta..."): its links open as Help does.
void CMorvaneDlg::openAboutBox() {
    CAbout about([this](const QString& page) { openPage(page); }, this);
    about.exec();
}

void CMorvaneDlg::openHelp() {
    if (helpFilePath.isEmpty())
        return;
    if (QFileInfo(helpFilePath).isFile())
        openPage(helpFilePath);
    else
        showMessage(this, tr("Can not find help file!"));
}

CPageViewer* CMorvaneDlg::pageViewer() const {
    return viewer.data();
}

// The desktop's browser shows a page; where none opens it (no opener installed), the
// program's own viewer does.
void CMorvaneDlg::openPage(const QString& path) {
    if (DesktopOpener::current().openLocalPath(path))
        return;
    if (!viewer)
        viewer = new CPageViewer(this);
    viewer->showPage(path);
}
