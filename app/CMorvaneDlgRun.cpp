// SPDX-License-Identifier: GPL-3.0-or-later
// The run control: Convert and Merge check the rows and the output folder, fill the engine,
// start its worker and show the progress dialog for the whole run; the 300 ms tick copies
// the progress into the dialog and the finished tasks into the rows, and ends the run.

#include "AVConvert.h"
#include "CMorvaneDlg.h"
#include "ConversionSettings.h"
#include "EngineTransfer.h"
#include "MessageBox.h"
#include "OutputName.h"
#include "OutputProfile.h"
#include "PathTexts.h"
#include "PowerOff.h"
#include "PowerOffCountdown.h"
#include "TaskList.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

#include <thread>

namespace {

// A stop that has not ended the worker after this long says "Stopping..." until it has.
constexpr int kStoppingNoticeMs = 150;

const QString kFolderMessage =
    QStringLiteral("The folder that you selected does not exit.Please specify a different folder!");

} // namespace

void CMorvaneDlg::convert() {
    updateData(true);
    previewStop();
    if (!checkRows(1, QStringLiteral("Please select at least one task to convert!")) ||
        !takeOutputFolder(false))
        return;
    prepareEngine(WorkerKind::Convert);
    startRun(WorkerKind::Convert);
}

void CMorvaneDlg::merge() {
    updateData(true);
    previewStop();
    if (!checkRows(2, QStringLiteral("Merge is effective when two or more files are chosen!")) ||
        !takeOutputFolder(true))
        return;
    prepareEngine(WorkerKind::Merge);
    startRun(WorkerKind::Merge);
}

// The folder box's text becomes the run's folder and is saved for the next start; false when
// it is "/" (refused without a word) or names no folder. Merge makes a missing folder first.
bool CMorvaneDlg::takeOutputFolder(bool makeMissing) {
    const QString folder = outputFolderText;
    if (folder == QLatin1String("/"))
        return false;
    // A file of that name is no folder to write into, made or not.
    if (makeMissing && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir()) {
        showMessage(this, kFolderMessage);
        return false;
    }
    outputFolder = folder;
    writeSettingsFile(folder);
    return true;
}

// Fills checkedRows; false, after the message, when there are no rows or too few checked.
bool CMorvaneDlg::checkRows(int minimumChecked, const QString& tooFewMessage) {
    const int rows = tasks->count();
    if (rows == 0) {
        showMessage(this, QStringLiteral("Please add video files!"), MessageIcon::Warning);
        return false;
    }
    checkedRows.assign(rows, -1);
    int checked = 0;
    for (int row = 0; row < rows; ++row) {
        if (tasks->checked(row)) {
            ++checked;
            checkedRows[row] = row;
        }
    }
    if (checked < minimumChecked) {
        showMessage(this, tooFewMessage, MessageIcon::Warning);
        return false;
    }
    return true;
}

// One task per row; an unchecked row's task keeps empty names, so the worker passes over
// it. A range that reaches the file's length (in whole seconds) runs to the true end, so
// the fraction of a second after the last whole second is kept.
void CMorvaneDlg::prepareEngine(WorkerKind kind) {
    AVConvert& e = engine();
    const int rows = tasks->count();
    completedCount = 0;
    e.setTaskCount(rows);
    e.totalTasks = static_cast<int>(
        std::count_if(checkedRows.begin(), checkedRows.end(), [](int row) { return row >= 0; }));
    e.progressPercent = -1;
    if (kind == WorkerKind::Merge)
        e.mergeTotalSeconds = 0;
    const std::string extension =
        extensionFromSelectorText(profileBox->currentText().toStdString());
    const std::string folder = localFileName(outputFolder);
    for (int j = 0; j < rows; ++j) {
        if (checkedRows[j] < 0)
            continue;
        const double start = static_cast<double>(tasks->startSeconds(j));
        const double end = static_cast<double>(tasks->endSeconds(j));
        const bool toEnd = end >= tasks->lengthSeconds(j);
        e.inputNames[j] = localFileName(tasks->path(j));
        e.clipStart[j] = start;
        e.clipEnd[j] = toEnd ? kClipToEnd : end;
        e.clipDuration[j] = toEnd ? kClipToEnd : end - start;
        if (kind == WorkerKind::Merge)
            e.mergeTotalSeconds += static_cast<int>(end - start);
        e.outputNames[j] = outputNameFor(folder, e.inputNames[j], extension);
    }
    transferToEngine(conversionSettings(), e);
    // Files convert side by side on every core; a merge writes one file in order.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    e.jobs = kind == WorkerKind::Convert ? (convertJobs > 0 ? convertJobs : cores) : 1;
}

void CMorvaneDlg::startRun(WorkerKind kind) {
    AVConvert& e = engine();
    e.currentTask = -1;
    e.stopRequested = false;
    e.progressPercent = 0;
    running = true;
    stopRequestedByUser = false;
    e.startWorker(kind);
    progressTimer.start();
    workerWatch.start();
    if (!progress.isVisible())
        progress.exec();
    running = false;
    const bool powerOff = shutdownRequested && !stopRequestedByUser;
    shutdownRequested = false;
    emit runFinished();
    if (powerOff && PowerOffCountdown::confirm(powerOffCountdownSeconds, this))
        PowerOff::current().request();
}

void CMorvaneDlg::progressTick() {
    AVConvert& e = engine();
    sweepStatuses();
    showProgress();
    if (e.currentTask.load() >= e.taskCount || !e.workerRunning())
        finishRun();
}

// Every task that has ended shows its status in its row; completed rows are unchecked.
// completedCount is the number of tasks that really completed.
void CMorvaneDlg::sweepStatuses() {
    AVConvert& e = engine();
    const int ended = std::min<int>(e.taskCount, static_cast<int>(checkedRows.size()));
    int completed = 0;
    for (int k = 0; k < ended; ++k) {
        const int row = checkedRows[k];
        if (row < 0 || row >= tasks->count())
            continue;
        const std::uint8_t status = e.taskStatus[k].load();
        if (status == kTaskFailed) {
            tasks->setStatus(row, TaskState::Failed);
        } else if (status == kTaskCompleted) {
            ++completed;
            tasks->setStatus(row, TaskState::Completed);
            tasks->setChecked(row, false);
        }
    }
    completedCount = completed;
}

void CMorvaneDlg::showProgress() {
    const AVConvert& e = engine();
    const int task = e.currentTask.load();
    const int percent = e.progressPercent.load();
    if (percent >= 0 && task >= 0 && task < tasks->count()) {
        const QString name = fileNameOfPath(tasks->path(task));
        progress.SetCurrentLine(QStringLiteral("%1   %2% has completed").arg(name).arg(percent));
    }
    progress.SetTotalLine(QStringLiteral("%1 Task Completed / Total %2 Task(s)")
                              .arg(completedCount)
                              .arg(e.totalTasks));
    progress.SetTotalPercent(e.totalTasks > 0 ? completedCount * 100 / e.totalTasks : 0);
    if (percent >= 0 && percent <= 100)
        progress.SetCurrentPercent(percent);
}

// Stop (the dialog's button or its close box): the worker is asked to stop and finalises
// its current output; the dialog closes once it has, with every ended task swept.
void CMorvaneDlg::stopRun() {
    if (!running || stopRequestedByUser)
        return;
    stopRequestedByUser = true;
    engine().stopRequested = true;
    progressTimer.stop();
    stopWatch.start();
}

// Between ticks: the run ends as soon as the worker has returned, and a stop that takes
// longer than a moment says so.
void CMorvaneDlg::watchWorker() {
    if (!engine().workerRunning()) {
        finishRun();
        return;
    }
    if (stopRequestedByUser && stopWatch.elapsed() >= kStoppingNoticeMs && !progress.isStopping())
        progress.ShowStopping();
}

// The worker has returned, so its outputs are closed: the rows get every ended task's
// status and the dialog closes.
void CMorvaneDlg::finishRun() {
    progressTimer.stop();
    workerWatch.stop();
    engine().waitForWorker();
    sweepStatuses();
    showProgress();
    progress.finish();
}
