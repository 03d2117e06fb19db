// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunController.h"

#include "AVConvert.h"
#include "CAVConvertDlg.h"
#include "ConversionSettings.h"
#include "EngineObject.h"
#include "EngineTransfer.h"
#include "FailureReason.h"
#include "MessageBox.h"
#include "OutputName.h"
#include "OutputProfile.h"
#include "OutputRules.h"
#include "PathTexts.h"
#include "PowerOff.h"
#include "RuledSources.h"
#include "PowerOffCountdown.h"
#include "RunRequest.h"
#include "TaskList.h"

#include <QCoreApplication>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kProgressTimerMs = 300;
// A stop that has not ended the worker after this long says "Stopping..." until it has.
constexpr int kStoppingNoticeMs = 150;

} // namespace

RunController::RunController(TaskList& tasks, QWidget* window)
    : QObject(window), tasks(tasks), window(window), progress(new CAVConvertDlg(window)) {
    progressTimer.setInterval(kProgressTimerMs);
    workerWatch.setInterval(20);
    connect(&progressTimer, &QTimer::timeout, this, &RunController::progressTick);
    connect(&workerWatch, &QTimer::timeout, this, &RunController::watchWorker);
    connect(progress, &CAVConvertDlg::stopPressed, this, &RunController::stop);
    connect(progress, &CAVConvertDlg::shutdownToggled, this,
            [this](bool checked) { shutdown = checked; });
}

RunController::~RunController() = default;

AVConvert& RunController::engine() const {
    return engineObject();
}

bool RunController::takeCheckedRows(WorkerKind kind) {
    const int rows = tasks.count();
    if (rows == 0) {
        showMessage(window, tr("Please add video files!"), MessageIcon::Warning);
        return false;
    }
    checkedRows.assign(rows, -1);
    int checked = 0;
    for (int row = 0; row < rows; ++row) {
        if (tasks.checked(row)) {
            ++checked;
            checkedRows[row] = row;
        }
    }
    if (kind == WorkerKind::Convert && checked < 1) {
        showMessage(window, tr("Please select at least one task to convert!"),
                    MessageIcon::Warning);
        return false;
    }
    if (kind == WorkerKind::Merge && checked < 2) {
        showMessage(window, tr("Merge is effective when two or more files are chosen!"),
                    MessageIcon::Warning);
        return false;
    }
    return true;
}

// One task per row; an unchecked row's task keeps empty names, so the worker passes over
// it. A row whose end is its whole length runs to the true end of its file (rowEnd).
void RunController::prepareEngine(WorkerKind kind, const QString& outputFolder,
                                  const QString& selectorText) {
    completed = 0;
    const std::string extension = extensionFromSelectorText(selectorText.toStdString());
    const std::string folder = localFileName(outputFolder);
    RunRequest request{kind, std::vector<TaskSpec>(tasks.count()), convertJobs};
    const OutputRules& rules = conversionSettings().outputRules;
    std::vector<int> rows;
    for (int j = 0; j < tasks.count(); ++j)
        if (checkedRows[j] >= 0)
            rows.push_back(j);
    const std::vector<std::string> names =
        ruledOutputNames(rules, folder, ruledSourcesOf(tasks, rows, rules), extension);
    request.skipExisting = kind == WorkerKind::Convert && rules.skipExisting;
    request.makeFolders = rulesMakeFolders(rules);
    std::size_t checked = 0;
    for (int j = 0; j < tasks.count(); ++j) {
        if (checkedRows[j] < 0)
            continue;
        TaskSpec& task = request.tasks[j];
        task.input = localFileName(tasks.path(j));
        task.output = names[checked];
        ++checked;
        task.start = static_cast<double>(tasks.startSeconds(j));
        task.length = tasks.lengthSeconds(j);
        task.end = rowEnd(static_cast<double>(tasks.endSeconds(j)), task.length);
    }
    AVConvert& e = engine();
    fillEngine(e, request);
    transferToEngine(conversionSettings(), e);
}

void RunController::run(WorkerKind kind, const QString& outputFolder, const QString& selectorText) {
    // What a row said of an earlier run is not true of this one.
    for (int row = 0; row < static_cast<int>(checkedRows.size()); ++row)
        if (checkedRows[row] >= 0)
            tasks.setStatus(row, TaskState::Ready);
    prepareEngine(kind, outputFolder, selectorText);
    AVConvert& e = engine();
    e.currentTask = -1;
    e.stopRequested = false;
    e.progressPercent = 0;
    running = true;
    stopRequestedByUser = false;
    e.startWorker(kind);
    progressTimer.start();
    workerWatch.start();
    if (!progress->isVisible())
        progress->exec();
    running = false;
    const bool powerOff = shutdown && !stopRequestedByUser;
    shutdown = false;
    emit finished();
    // A box would keep an unattended machine on; the rows' tooltips still say why.
    if (!powerOff)
        reportFailures();
    if (powerOff && PowerOffCountdown::confirm(powerOffCountdownSeconds, window))
        PowerOff::current().request();
}

// One box for the whole run: each failed file with its reason.
void RunController::reportFailures() {
    QStringList lines;
    for (int row = 0; row < static_cast<int>(checkedRows.size()) && row < tasks.count(); ++row)
        if (checkedRows[row] >= 0 && engine().taskStatus[row].load() == kTaskFailed)
            lines.append(
                tr("%1: %2").arg(fileNameOfPath(tasks.path(row)), tasks.statusReason(row)));
    if (lines.isEmpty())
        return;
    showMessage(window,
                tr("These files could not be converted:") + QStringLiteral("\n\n") +
                    lines.join(QLatin1Char('\n')),
                MessageIcon::Warning);
}

QString RunController::reasonOf(int task) const {
    const std::string reason = failureReason(engine().taskError[task].load());
    return QCoreApplication::translate("FailureReason", reason.c_str());
}

void RunController::progressTick() {
    AVConvert& e = engine();
    sweepStatuses();
    showProgress();
    if (e.currentTask.load() >= e.taskCount || !e.workerRunning())
        finishRun();
}

// Every task that has ended shows its status in its row; completed rows are unchecked.
// `completed` is the number of tasks that really completed.
void RunController::sweepStatuses() {
    AVConvert& e = engine();
    const int ended = std::min<int>(e.taskCount, static_cast<int>(checkedRows.size()));
    int done = 0;
    for (int k = 0; k < ended; ++k) {
        const int row = checkedRows[k];
        if (row < 0 || row >= tasks.count())
            continue;
        const std::uint8_t status = e.taskStatus[k].load();
        if (status == kTaskFailed) {
            tasks.setStatus(row, TaskState::Failed, reasonOf(k));
        } else if (status == kTaskSkipped) {
            tasks.setStatus(row, TaskState::Skipped);
            tasks.setChecked(row, false);
        } else if (status == kTaskStopped) {
            // Its partial output is kept; the row stays checked for the next run.
            tasks.setStatus(row, TaskState::Stopped);
        } else if (status == kTaskCompleted) {
            ++done;
            tasks.setStatus(row, TaskState::Completed);
            tasks.setChecked(row, false);
        }
    }
    completed = done;
}

void RunController::showProgress() {
    const AVConvert& e = engine();
    const int task = e.currentTask.load();
    const int percent = e.progressPercent.load();
    // Normalisation and ReplayGain tags measure every task before the first is written.
    const int measuring = e.measuringPercent.load();
    if (measuring >= 0) {
        progress->SetCurrentLine(tr("Measuring loudness   %1%").arg(measuring));
        progress->SetCurrentPercent(measuring);
    } else if (percent >= 0 && task >= 0 && task < tasks.count()) {
        const QString name = fileNameOfPath(tasks.path(task));
        progress->SetCurrentLine(tr("%1   %2% has completed").arg(name).arg(percent));
    }
    progress->SetTotalLine(
        tr("%1 Task Completed / Total %2 Task(s)").arg(completed).arg(e.totalTasks));
    progress->SetTotalPercent(e.totalTasks > 0 ? completed * 100 / e.totalTasks : 0);
    if (measuring < 0 && percent >= 0 && percent <= 100)
        progress->SetCurrentPercent(percent);
}

// The dialog closes once the worker has stopped, with every ended task swept.
void RunController::stop() {
    if (!running || stopRequestedByUser)
        return;
    stopRequestedByUser = true;
    engine().stopRequested = true;
    progressTimer.stop();
    stopWatch.start();
}

// Between ticks: the run ends as soon as the worker has returned, and a stop that takes
// longer than a moment says so.
void RunController::watchWorker() {
    if (!engine().workerRunning()) {
        finishRun();
        return;
    }
    if (stopRequestedByUser && stopWatch.elapsed() >= kStoppingNoticeMs && !progress->isStopping())
        progress->ShowStopping();
}

// The worker has returned, so its outputs are closed: the rows get every ended task's
// status and the dialog closes.
void RunController::finishRun() {
    progressTimer.stop();
    workerWatch.stop();
    engine().waitForWorker();
    sweepStatuses();
    showProgress();
    progress->finish();
}
