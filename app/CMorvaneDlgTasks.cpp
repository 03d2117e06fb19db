// SPDX-License-Identifier: GPL-3.0-or-later
// The task list commands: Add, Drop, Remove, Cut, Clear, a click, the context menu, Clip,
// and the profile selector that rewrites every row's output format.

#include "AVConvert.h"
#include "ButtonFaces.h"
#include "CCheckListCtrl.h"
#include "CControlButton.h"
#include "CMorvaneDlg.h"
#include "ConversionSettings.h"
#include "FailureReason.h"
#include "FileChooser.h"
#include "FileInfoFormat.h"
#include "FileInfoProbe.h"
#include "FileProber.h"
#include "MediaFiles.h"
#include "MessageBox.h"
#include "OutputFolderBox.h"
#include "PathTexts.h"
#include "RunController.h"
#include "TaskList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QTimer>

#include <limits>
#include <thread>

namespace {

constexpr int kAddFilesCommand = 10001;
constexpr int kRemoveCommand = 10002;
constexpr int kClearAllCommand = 10003;
constexpr int kClipCommand = 100010;
constexpr int kFileInformationCommand = 10009;
// A long add shows its progress once it has taken this long.
constexpr int kAddProgressDelayMs = 500;
// While files are added the window repaints at least this often.
constexpr int kEventsEveryMs = 40;
constexpr std::chrono::milliseconds kProbeWait{20};

QStringList localPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

// The box is shown by insertFiles, not by its own timer, which would also fire while a
// refusal message waits for the user and cover that message with an idle box.
void prepareAddingBox(QProgressDialog& adding) {
    adding.setWindowTitle(QStringLiteral("Sorvanta"));
    adding.setWindowModality(Qt::WindowModal);
    // Its timer runs from construction; at the minimum value the duration restarts it.
    adding.setValue(0);
    adding.setMinimumDuration(std::numeric_limits<int>::max());
    adding.setAutoClose(false);
    adding.setAutoReset(false);
}

// "File:<name> is invalid! (<reason>)"
QString refusalLine(const QString& path, const ProbeResult& probe) {
    const std::string reason = failureReason(probe.error);
    return QCoreApplication::translate("CMorvaneDlg", "File:%1 is invalid! (%2)")
        .arg(fileNameOfPath(path), QCoreApplication::translate("FailureReason", reason.c_str()));
}

} // namespace

void CMorvaneDlg::addFromFileDialog() {
    const std::optional<QStringList> chosen =
        FileChooser::current().chooseFiles(this, addDialogFilter());
    if (chosen)
        insertFiles(*chosen, Placement::AppendChecked);
    updateButtonsForRowCount();
}

void CMorvaneDlg::addFiles(const QStringList& paths) {
    insertFiles(expandDroppedPaths(paths), Placement::AppendChecked);
    updateButtonsForRowCount();
}

void CMorvaneDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!runControl->isRunning() && !localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// The drop is answered at once and the files are added from the event loop afterwards, so
// the program that dragged them is not kept waiting through probes and message boxes.
void CMorvaneDlg::dropEvent(QDropEvent* event) {
    const QStringList paths = localPaths(event->mimeData());
    if (runControl->isRunning() || paths.isEmpty())
        return;
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, paths] { dropFiles(paths); });
}

void CMorvaneDlg::dropFiles(const QStringList& paths) {
    insertFiles(expandDroppedPaths(paths), Placement::TopUnchecked);
    if (tasks->count() > 0)
        tasks->focusRow(0);
    updateButtonsForRowCount();
}

// Probes the files (on worker threads) and inserts them in the given order; refused files
// are reported and skipped. Past half a second an "Adding files..." box shows the count;
// its Cancel keeps the rows added so far.
void CMorvaneDlg::insertFiles(const QStringList& paths, Placement placement) {
    // The engine object is made by the first add (the probes below use engines of their own).
    engine();
    const int rowsBefore = tasks->count();
    const QString format = profileBox->currentText();
    QStringList cleaned;
    std::vector<std::string> names;
    for (const QString& path : paths) {
        cleaned.append(cleanedPath(path));
        names.push_back(localFileName(cleaned.last()));
    }
    FileProber prober(std::move(names), std::min(std::thread::hardware_concurrency(), 8u));
    QProgressDialog adding(tr("Adding files..."), tr("Cancel"), 0, static_cast<int>(paths.size()),
                           this);
    prepareAddingBox(adding);
    QElapsedTimer sinceEvents, working;
    sinceEvents.start();
    working.start();
    // Repaints and timers go on, and the box takes its Cancel; clicks on the window wait.
    const auto keepResponsive = [&](qsizetype done) {
        adding.setValue(static_cast<int>(done));
        adding.setLabelText(tr("Adding files... %1 of %2").arg(done).arg(paths.size()));
        if (!adding.isVisible() && working.elapsed() >= kAddProgressDelayMs)
            adding.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sinceEvents.restart();
    };
    int accepted = 0;
    QStringList refused;
    for (qsizetype i = 0; i < cleaned.size() && !adding.wasCanceled(); ++i) {
        std::optional<ProbeResult> result;
        while (!adding.wasCanceled() &&
               !(result = prober.take(static_cast<std::size_t>(i), kProbeWait)))
            keepResponsive(i);
        if (!result)
            break;
        if (sinceEvents.elapsed() >= kEventsEveryMs)
            keepResponsive(i);
        if (!result->accepted()) {
            refused.append(refusalLine(cleaned[i], *result));
            continue;
        }
        ++accepted;
        tasks->control()->SetItemSelected(0, false);
        // Rows keep the order the files came in: appended checked, or one block at the top.
        const bool append = placement == Placement::AppendChecked;
        tasks->insert(append ? rowsBefore + accepted - 1 : accepted - 1, cleaned[i], result->info,
                      format, append);
        // The preview's faces change once; later calls would set the same faces again.
        if (append && accepted == 1)
            previewTasksAdded();
    }
    adding.close();
    // One box for every file refused, after the adding.
    if (!refused.isEmpty())
        showMessage(this, refused.join(QLatin1Char('\n')), MessageIcon::Warning);
}

void CMorvaneDlg::updateButtonsForRowCount() {
    const int rows = tasks->count();
    if (rows == 0) {
        tasks->control()->hide();
        for (int id : {1095, 1004, 1115, 1099, 1102})
            showEnabled(button(id), false);
        return;
    }
    tasks->control()->show();
    for (int id : {1095, 1004, 1001, 1092, 1102, 1115})
        showEnabled(button(id), true);
    showEnabled(button(1099), rows >= 2);
}

void CMorvaneDlg::removeSelectedTask() {
    if (!tasks->removeSelected())
        return;
    const int rows = tasks->count();
    if (rows == 0) {
        for (int id : {1001, 1004, 1115, 1095, 1092, 1099, 1102})
            showEnabled(button(id), false);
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
    previewStop();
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
    const std::optional<FileInfoTexts> texts = probeFileInfo(engine(), path, tasks->endText(row));
    if (!texts) {
        showMessage(this, QStringLiteral("File:") + path + QStringLiteral(" invalid!"),
                    MessageIcon::Warning);
        return;
    }
    fileInfoTexts() = *texts;
    for (int id : {1001, 1092, 1004, 1102})
        showEnabled(button(id), true);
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
    item(QStringLiteral("Add Files.."), kAddFilesCommand, true);
    menu.addSeparator();
    item(QStringLiteral("Remove"), kRemoveCommand, selected);
    item(QStringLiteral("Clear All"), kClearAllCommand, true);
    menu.addSeparator();
    item(QStringLiteral("Clip..."), kClipCommand, selected);
    menu.addSeparator();
    item(QStringLiteral("File Information..."), kFileInformationCommand, selected);
    const QAction* chosen = menu.exec(globalPos);
    switch (chosen ? chosen->data().toInt() : 0) {
    case kAddFilesCommand:
        addFromFileDialog();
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
    default:
        break;
    }
    outputBox->updateData(true);
}

void CMorvaneDlg::clipSelectedTasks() {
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
}
