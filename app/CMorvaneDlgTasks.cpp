// SPDX-License-Identifier: GPL-3.0-or-later
// The task list commands: Add, Drop, Remove, Cut, Clear, a click, the context menu, Clip,
// and the profile selector that rewrites every row's output format.

#include "AVConvert.h"
#include "ButtonFaces.h"
#include "CCheckListCtrl.h"
#include "CControlButton.h"
#include "CMorvaneDlg.h"
#include "ConversionSettings.h"
#include "EncodingSettings.h"
#include "FailureReason.h"
#include "FileAdder.h"
#include "FileChooser.h"
#include "FileInfoFormat.h"
#include "FileInfoProbe.h"
#include "IniFile.h"
#include "MediaFiles.h"
#include "MessageBox.h"
#include "OutputFolderBox.h"
#include "PathTexts.h"
#include "RunController.h"
#include "TaskList.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>

#include <limits>

namespace {

constexpr int kAddFilesCommand = 10001;
constexpr int kAddFolderCommand = 10004;
constexpr int kRemoveCommand = 10002;
constexpr int kClearAllCommand = 10003;
constexpr int kClipCommand = 100010;
constexpr int kFileInformationCommand = 10009;
constexpr int kSyncCommand = 10020;

// Null data or data without URLs gives an empty list, and URLs that are not local files are
// skipped, so a mixed drag keeps just its files.
QStringList localPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

void CMorvaneDlg::addFromFileDialog() {
    const std::optional<QStringList> chosen =
        FileChooser::current().chooseFiles(this, addDialogFilter());
    // No choice inserts nothing, but the buttons are still set from the row count.
    if (chosen)
        insertFiles(filesOnTheirOwn(*chosen), AddPlacement::AppendChecked);
    else
        updateButtonsForRowCount();
}

// Add Folder: the media files of a folder, found as a dropped folder's are, appended and
// checked as Add's are.
void CMorvaneDlg::addFromFolderDialog() {
    QString start = lastAddedFolder;
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    const std::optional<QString> chosen =
        FileChooser::current().chooseFolder(this, tr("Add the media files of a folder"), start);
    if (!chosen || chosen->isEmpty()) {
        updateButtonsForRowCount();
        return;
    }
    if (!QFileInfo(*chosen).isDir()) {
        showMessage(this, tr("The folder %1 does not exist.").arg(*chosen), MessageIcon::Warning);
        return;
    }
    lastAddedFolder = *chosen;
    insertFiles(expandDroppedPaths({*chosen}), AddPlacement::AppendChecked);
}

// The Add button's own menu (a right-click, or the menu key while it has the focus).
void CMorvaneDlg::showAddMenu(const QPoint& globalPos) {
    if (runControl->isRunning() || adder)
        return;
    QMenu menu(this);
    QAction* files = menu.addAction(tr("Add Files..."));
    QAction* folder = menu.addAction(tr("Add Folder..."));
    const QAction* chosen = menu.exec(globalPos);
    if (chosen == files)
        addFromFileDialog();
    else if (chosen == folder)
        addFromFolderDialog();
}

void CMorvaneDlg::addFiles(const QStringList& paths) {
    insertFiles(expandDroppedPaths(paths), AddPlacement::AppendChecked);
}

// The rows of a run stay as the run took them, so files that come meanwhile wait for its end.
void CMorvaneDlg::takeHandedOverFiles(const QStringList& paths) {
    if (runControl->isRunning())
        filesAfterRun.append(paths);
    else if (!paths.isEmpty())
        addFiles(paths);
    if (isMinimized())
        showNormal();
    QWidget* front = QApplication::activeModalWidget();
    for (QWidget* w : {static_cast<QWidget*>(this), front}) {
        if (!w)
            continue;
        w->raise();
        w->activateWindow();
    }
}

void CMorvaneDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!runControl->isRunning() && !adder && !localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// The drop is answered at once and the files are added from the event loop afterwards, so
// the program that dragged them is not kept waiting through probes and message boxes.
void CMorvaneDlg::dropEvent(QDropEvent* event) {
    // Taken out now and captured by value below, because the event and its data are gone when the
    // timer fires.
    const QStringList paths = localPaths(event->mimeData());
    if (runControl->isRunning() || paths.isEmpty())
        return;
    event->acceptProposedAction();
    // With the window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this, paths] { dropFiles(paths); });
}

void CMorvaneDlg::dropFiles(const QStringList& paths) {
    // Dropped files form an unchecked block at the top, while addFiles appends checked rows.
    insertFiles(expandDroppedPaths(paths), AddPlacement::TopUnchecked);
}

// Probes the files (on worker threads) and inserts them in the given order (FileAdder);
// an add asked for while one is under way follows it.
void CMorvaneDlg::insertFiles(const QList<AddedFile>& paths, AddPlacement placement) {
    if (adder) {
        pendingAdds.emplace_back(paths, placement);
        return;
    }
    // The engine object is made by the first add (the probes use engines of their own).
    engine();
    adder = std::make_unique<FileAdder>(
        this, *tasks, paths, profileBox->currentText(), placement, [this] { previewTasksAdded(); },
        [this] { addingEnded(); }, probePace);
}

void CMorvaneDlg::addingEnded() {
    if (!adder)
        return;
    QStringList refused = adder->refusedLines();
    const int notMedia = adder->notMediaCount();
    const AddPlacement placement = adder->placement();
    adder.reset();
    // One box for every file refused, after the adding; the files of a folder that are not
    // media are only counted, and alone they are no warning.
    if (notMedia > 0)
        refused.append(notMedia == 1
                           ? tr("1 file that is not audio was left out")
                           : tr("%1 files that are not audio were left out").arg(notMedia));
    if (!refused.isEmpty())
        showMessage(this, refused.join(QLatin1Char('\n')),
                    refused.size() > 1 || notMedia == 0 ? MessageIcon::Warning : MessageIcon::None);
    if (placement == AddPlacement::TopUnchecked && tasks->count() > 0)
        tasks->focusRow(0);
    updateButtonsForRowCount();
    if (!pendingAdds.empty()) {
        const auto [paths, next] = pendingAdds.front();
        pendingAdds.erase(pendingAdds.begin());
        insertFiles(paths, next);
    }
}

void CMorvaneDlg::updateButtonsForRowCount() {
    const int rows = tasks->count();
    // Hiding the empty list uncovers the invitation painted on the window's background.
    if (rows == 0) {
        tasks->control()->hide();
        for (int id : {1095, 1004, 1115, 1099, 1102})
            showEnabled(button(id), false);
        return;
    }
    tasks->control()->show();
    for (int id : {1095, 1004, 1001, 1092, 1102, 1115})
        showEnabled(button(id), true);
    // Merge (1099) needs two rows: one row disables it, two enable it.
    showEnabled(button(1099), rows >= 2);
}

void CMorvaneDlg::removeSelectedTask() {
    if (!tasks->removeSelected())
        return;
    const int rows = tasks->count();
    if (rows == 0) {
        for (int id : {1001, 1004, 1115, 1095, 1092, 1099, 1102})
            showEnabled(button(id), false);
        previewTasksCleared();
        return;
    }
    if (rows == 1)
        showEnabled(button(1099), false);
}

void CMorvaneDlg::cutSelectedTask() {
    removeSelectedTask();
    previewStop();
}

void CMorvaneDlg::clearTasks() {
    tasks->clear();
    for (int id : {1095, 1001, 1092, 1004, 1115, 1099, 1102})
        showEnabled(button(id), false);
    previewTasksCleared();
}

void CMorvaneDlg::listClicked() {
    previewStop();
    const int row = tasks->firstSelected();
    if (row < 0) {
        for (int id : {1001, 1092, 1099, 1102})
            showEnabled(button(id), false);
        return;
    }
    const QString path = tasks->path(row);
    // The file is probed again on each click that selects a row. A failure leaves the earlier
    // texts and the button states untouched.
    const std::optional<FileInfoTexts> texts = probeFileInfo(engine(), path, tasks->endText(row));
    if (!texts) {
        showMessage(this, tr("File:%1 invalid!").arg(path), MessageIcon::Warning);
        return;
    }
    fileInfoTexts() = *texts;
    for (int id : {1001, 1092, 1004, 1102})
        showEnabled(button(id), true);
    // With three rows, a click on row 0 or 1 enables Merge; on row 2 the button keeps its state.
    if (row != tasks->count() - 1)
        showEnabled(button(1099), true);
}

void CMorvaneDlg::showListMenu(const QPoint& globalPos) {
    outputBox->updateData(true);
    const bool selected = tasks->firstSelected() >= 0;
    for (int id : {1004, 1102, 1001, 1092})
        if (selected || id != 1004)
            showEnabled(button(id), selected);
    QMenu menu(this);
    const auto item = [&menu](const QString& text, int command, bool enabled) {
        QAction* action = menu.addAction(text);
        action->setData(command);
        action->setEnabled(enabled);
    };
    item(tr("Add Files..."), kAddFilesCommand, true);
    item(tr("Add Folder..."), kAddFolderCommand, true);
    menu.addSeparator();
    item(tr("Remove"), kRemoveCommand, selected);
    item(tr("Clear All"), kClearAllCommand, true);
    menu.addSeparator();
    item(tr("Clip..."), kClipCommand, selected);
    menu.addSeparator();
    item(tr("File Information..."), kFileInformationCommand, selected);
    menu.addSeparator();
    item(tr("Sync a Library..."), kSyncCommand, true);
    const QAction* chosen = menu.exec(globalPos);
    switch (chosen ? chosen->data().toInt() : 0) {
    case kAddFilesCommand:
        addFromFileDialog();
        break;
    case kAddFolderCommand:
        addFromFolderDialog();
        break;
    case kRemoveCommand:
        removeSelectedTask();
        break;
    case kClearAllCommand:
        clearTasks();
        break;
    case kClipCommand:
        clipSelectedTasks();
        break;
    case kFileInformationCommand:
        openFileInformation();
        break;
    case kSyncCommand:
        openSyncDialog();
        break;
    default:
        break;
    }
    outputBox->updateData(true);
}

void CMorvaneDlg::clipSelectedTasks() {
    // With rows 1 and 4 selected, the dialog opens for 1, then for 4, and a negative row ends the
    // loop.
    int row = tasks->firstSelected();
    while (row >= 0) {
        // Found before the dialog opens, so what the dialog does to the selection does not
        // change which rows follow.
        const int next = tasks->nextSelected(row);
        tasks->control()->setFocus();
        previewStop();
        openClipDialog(row);
        row = next;
    }
}

void CMorvaneDlg::profileSelected(int position) {
    if (!selectProfileAt(conversionSettings(), position))
        return;
    tasks->setOutputFormatOfAll(profileBox->itemText(position));
    // The next start shows this profile, with its own defaults until the dialog's next OK.
    if (!places.settingsFile.isEmpty())
        writeEncodingChoices(IniFile(localFileName(places.settingsFile)), conversionSettings(),
                             nullptr);
}
