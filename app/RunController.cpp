// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunController.h"

#include "AVConvert.h"
#include "CAVConvertDlg.h"
#include "CRunSummary.h"
#include "ConversionSettings.h"
#include "DesktopNotifier.h"
#include "DesktopOpener.h"
#include "EngineObject.h"
#include "EngineTransfer.h"
#include "FailureReason.h"
#include "MessageBox.h"
#include "OutputName.h"
#include "OutputProfile.h"
#include "OutputRules.h"
#include "PathTexts.h"
#include "PowerOff.h"
#include "PowerOffCountdown.h"
#include "RuledSources.h"
#include "RunProgress.h"
#include "RunRequest.h"
#include "RunTimeTexts.h"
#include "TaskList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr int kProgressTimerMs = 300;
// A stop that has not ended the worker after this long says "Stopping..." until it has.
constexpr int kStoppingNoticeMs = 150;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

RunController::RunController(TaskList& tasks, QWidget* window)
    : QObject(window), tasks(tasks), window(window), progress(new CAVConvertDlg(window)),
      clock(steadySeconds) {
    progressTimer.setInterval(kProgressTimerMs);
    workerWatch.setInterval(20);
    connect(&progressTimer, &QTimer::timeout, this, &RunController::progressTick);
    connect(&workerWatch, &QTimer::timeout, this, &RunController::watchWorker);
    connect(progress, &CAVConvertDlg::stopPressed, this, &RunController::stop);
    connect(progress, &CAVConvertDlg::closeRequested, this, &RunController::closeRequested);
    connect(progress, &CAVConvertDlg::pauseToggled, this, &RunController::setPaused);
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
    const int jobs = convertJobs > 0 ? convertJobs : conversionSettings().jobs;
    RunRequest request{kind, std::vector<TaskSpec>(tasks.count()), jobs};
    const OutputRules& rules = conversionSettings().outputRules;
    std::vector<int> rows;
    for (int j = 0; j < tasks.count(); ++j)
        if (checkedRows[j] >= 0)
            rows.push_back(j);
    std::vector<RuledSource> sources = ruledSourcesOf(tasks, rows, rules);
    // A merge of tracks is the image again, named after it; of parts, one file again.
    if (kind == WorkerKind::Merge)
        for (RuledSource& source : sources) {
            source.ownName.clear();
            source.part = 0;
        }
    const std::vector<std::string> names = ruledOutputNames(rules, folder, sources, extension);
    request.skipExisting = kind == WorkerKind::Convert && rules.skipExisting;
    request.covers = rules.covers;
    request.makeFolders = rulesMakeFolders(rules);
    request.cueSheet = kind == WorkerKind::Merge && rules.cueSheet;
    std::size_t checked = 0;
    for (int j = 0; j < tasks.count(); ++j) {
        if (checkedRows[j] < 0)
            continue;
        TaskSpec& task = request.tasks[j];
        task.input = localFileName(tasks.path(j));
        task.output = names[checked];
        ++checked;
        task.length = tasks.lengthSeconds(j);
        task.tags = tasks.trackTags(j);
        if (const std::optional<ExactRange> exact = tasks.exactRange(j)) {
            task.start = exact->start;
            task.end = exact->end;
            continue;
        }
        task.start = static_cast<double>(tasks.startSeconds(j));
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
    paused = false;
    idleTitle = window->windowTitle();
    runStartedAt = clock();
    estimate.start(0);
    e.startWorker(kind);
    progressTimer.start();
    workerWatch.start();
    if (!progress->isVisible()) {
        // Over the lower part of the window, not its middle: the rows' progress stays in sight.
        const QRect frame = window->geometry();
        progress->move(frame.left() + (frame.width() - progress->width()) / 2,
                       std::max(frame.top(), frame.bottom() - progress->height() - 8));
        progress->exec();
    }
    running = false;
    paused = false;
    window->setWindowTitle(idleTitle);
    const bool powerOff = shutdown && !stopRequestedByUser;
    shutdown = false;
    DesktopNotifier::current().showProgress(0, false);
    shownPercent = -1;
    emit finished();
    // Nobody reads a box on a machine that powers off; the rows' tooltips still say why.
    if (!powerOff)
        reportEnd(summaryOfRun());
    if (powerOff && PowerOffCountdown::confirm(powerOffCountdownSeconds, window))
        PowerOff::current().request();
}

// What each task of the run came to; the outputs' folder is that of the first file written.
RunSummary RunController::summaryOfRun() const {
    const AVConvert& e = engine();
    RunSummary summary;
    summary.seconds = endedAfterSeconds;
    summary.stoppedByUser = stopRequestedByUser;
    for (int row = 0; row < static_cast<int>(checkedRows.size()) && row < tasks.count(); ++row) {
        if (checkedRows[row] < 0)
            continue;
        const std::uint8_t status = e.taskStatus[row].load();
        summary.completed += status == kTaskCompleted;
        summary.stopped += status == kTaskStopped;
        summary.skipped += status == kTaskSkipped;
        if (status == kTaskFailed) {
            ++summary.failed;
            summary.failures.append(
                tr("%1: %2").arg(tasks.shownName(row), tasks.statusReason(row)));
        } else if (status == kTaskStopped) {
            summary.failures.append(tr("%1: stopped, the part converted so far is kept as %2")
                                        .arg(tasks.shownName(row), partialOutputOf(row)));
        }
        const bool wrote = status == kTaskCompleted || status == kTaskStopped;
        if (const QStringList warnings = warningsOf(row); wrote && !warnings.isEmpty()) {
            summary.warned += status == kTaskCompleted;
            for (const QString& warning : warnings)
                summary.warnings.append(tr("%1: %2").arg(fileNameOfPath(tasks.path(row)), warning));
        }
        if (wrote && summary.outputFolder.isEmpty())
            summary.outputFolder =
                QFileInfo(QString::fromStdString(e.outputNames[row])).absolutePath();
    }
    return summary;
}

// The summary box, and a notification for a user who is not looking at the window.
void RunController::reportEnd(const RunSummary& summary) {
    if (!attendedAtEnd)
        DesktopNotifier::current().notify(summaryTitle(summary), summaryHeadline(summary));
    if (!summaryBox) {
        summaryBox = new CRunSummary(window);
        connect(summaryBox, &CRunSummary::openFolderPressed, this, [this] {
            if (!summaryFolder.isEmpty())
                openFolderOrSay(summaryFolder, summaryBox);
        });
    }
    summaryFolder = summary.outputFolder;
    summaryBox->SetSummary(summaryHeadline(summary), summary.failures, !summaryFolder.isEmpty(),
                           summary.warnings);
    summaryBox->show();
    summaryBox->activateWindow();
}

// The file name of a stopped task's partial output (a merge's is the merged file), once the
// run has ended and the names are settled; empty before.
QString RunController::partialOutputOf(int task) const {
    const AVConvert& e = engine();
    if (e.workerRunning())
        return {};
    const int kept = e.mergedTask >= 0 ? e.mergedTask.load() : task;
    return fileNameOfPath(QString::fromStdString(e.outputNames[kept]));
}

QStringList RunController::warningsOf(int task) const {
    QStringList warnings;
    const SourceDamage& damage = engine().taskDamage[task];
    if (damage.damaged) {
        const QLocale locale;
        const QString decoded = locale.toString(damage.decodedSeconds, 'f', 2);
        warnings.append(damage.expectedSeconds <= 0
                            ? tr("Damaged source: %1 s decoded").arg(decoded)
                            : tr("Damaged source: %1 s of %2 s decoded")
                                  .arg(decoded, locale.toString(damage.expectedSeconds, 'f', 2)));
    }
    // The engine's notes are phrases the command line prints after the file's name; here
    // each is a line of its own, so it starts with a capital.
    for (const std::string& note : taskNoteTexts(engine().taskNotes[task].load())) {
        QString text = QCoreApplication::translate("FailureReason", note.c_str());
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        warnings.append(text);
    }
    return warnings;
}

// What decoded of a damaged source was kept, and what its output could not keep: its row
// says so with a mark and a tooltip.
void RunController::showWarning(int row, int task) {
    for (const QString& warning : warningsOf(task))
        tasks.setWarning(row, warning);
}

QString RunController::reasonOf(int task) const {
    const ReasonText reason = failureReasonText(engine().taskError[task].load());
    const QString text = QCoreApplication::translate("FailureReason", reason.text.c_str());
    return reason.argument.empty() ? text : text.arg(QString::fromStdString(reason.argument));
}

void RunController::progressTick() {
    AVConvert& e = engine();
    sweepStatuses();
    showProgress();
    if (e.currentTask.load() >= e.taskCount || !e.workerRunning())
        finishRun();
}

// Every task that has ended shows its status in its row; completed rows are unchecked; a
// task being converted shows how far it has come. `completed` is the number of tasks that
// really completed.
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
            // Its partial output is kept under its partial name; the row stays checked for
            // the next run, which writes the finished name.
            const QString kept = partialOutputOf(k);
            tasks.setStatus(row, TaskState::Stopped,
                            kept.isEmpty()
                                ? QString()
                                : tr("The part converted so far is kept as %1").arg(kept));
            showWarning(row, k);
        } else if (status == kTaskCompleted) {
            ++done;
            tasks.setStatus(row, TaskState::Completed);
            showWarning(row, k);
            tasks.setChecked(row, false);
        } else if (const int percent = runningPercentOf(e, k); percent >= 0 && e.workerRunning()) {
            if (paused && !stopRequestedByUser)
                tasks.setPaused(row);
            else
                tasks.setConverting(row, percent);
        } else if (tasks.statusText(row) != tr(" Ready")) {
            // A task the stop ended before it wrote any sound: not converted.
            tasks.setStatus(row, TaskState::Ready);
        }
    }
    completed = done;
}

// The first line follows the task a pipeline took up last (with several jobs, the newest
// of those running). The whole run's line and bar show the share of its seconds done, as
// the title does, and the tasks completed, as the rows say.
void RunController::showProgress() {
    const AVConvert& e = engine();
    int task = e.lastStartedTask.load();
    int percent = runningPercentOf(e, task);
    if (percent < 0) {
        task = e.currentTask.load();
        percent = e.progressPercent.load();
    }
    // Normalisation and ReplayGain tags measure every task before the first is written.
    const int measuring = e.measuringPercent.load();
    if (measuring >= 0) {
        progress->SetCurrentLine(tr("Measuring loudness   %1%").arg(measuring));
        progress->SetCurrentPercent(measuring);
    } else if (percent >= 0 && task >= 0 && task < tasks.count()) {
        const QString name = tasks.shownName(task);
        progress->SetCurrentLine(tr("%1   %2% has completed").arg(name).arg(percent));
    }
    const double fraction = runProgressOf(e).fraction();
    const int runPercent = static_cast<int>(std::floor(fraction * 100));
    progress->SetTotalLine(tr("%1% done, %2 of %n task(s) completed", "", e.totalTasks)
                               .arg(runPercent)
                               .arg(completed));
    progress->SetTotalPercent(runPercent);
    if (measuring < 0 && percent >= 0 && percent <= 100)
        progress->SetCurrentPercent(percent);
    showTimes(fraction);
}

double RunController::runSeconds() const {
    return runStartedAt ? std::max(clock() - *runStartedAt, 0.0) : 0.0;
}

void RunController::setClock(std::function<double()> seconds) {
    clock = seconds ? std::move(seconds) : std::function<double()>(steadySeconds);
}

// The time line of the dialog, and the share done in the window's title, where the task
// bar shows it.
void RunController::showTimes(double fraction) {
    if (!running)
        return;
    const double now = runSeconds();
    estimate.update(now, fraction);
    progress->SetTimeLine(runTimeText(estimate.elapsed(now), estimate.remaining(), paused));
    const int percent = static_cast<int>(std::floor(fraction * 100));
    window->setWindowTitle(tr("%1% — Sorvanta").arg(percent));
    if (percent != shownPercent) {
        shownPercent = percent;
        DesktopNotifier::current().showProgress(fraction, true);
    }
}

void RunController::setPaused(bool pause) {
    if (!running || stopRequestedByUser || pause == paused)
        return;
    paused = pause;
    if (pause) {
        engine().pause();
        estimate.pause(runSeconds());
    } else {
        engine().resume();
        estimate.resume(runSeconds());
    }
    progress->SetPaused(pause);
    // The rows and lines say so at once, not at the next tick.
    sweepStatuses();
    showProgress();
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

void RunController::stopAndWait() {
    stop();
    if (running)
        engine().waitForWorker();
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
    endedAfterSeconds = runSeconds();
    // Whether the user looks at the program: some window of it is active.
    attendedAtEnd = QApplication::activeWindow() != nullptr;
    engine().waitForWorker();
    sweepStatuses();
    showProgress();
    progress->finish();
}
