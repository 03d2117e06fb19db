// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncController.h"

#include "AVConvert.h"
#include "CAVConvertDlg.h"
#include "CRunSummary.h"
#include "DesktopNotifier.h"
#include "DesktopOpener.h"
#include "FailureReason.h"
#include "PowerOff.h"
#include "PowerOffCountdown.h"
#include "RunProgress.h"
#include "RunTimeTexts.h"
#include "SyncPlan.h"
#include "SyncRun.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Carries one sync from its start to its summary while a progress dialog is up. run() starts the
// SyncRun and stays in the dialog's event loop, where two timers poll it: the slow one refreshes
// the display, the fast one looks for the end. Whichever sees the end first calls finishRun(),
// which ends the dialog; run() then collects the summary, drops the SyncRun and reports or powers
// off. A non-null sync marks a run in progress, so starting, stopping and pausing test it first.
constexpr int kProgressTimerMs = 300;
constexpr int kStoppingNoticeMs = 150;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString fromLocal(const std::string& text) {
    return QFile::decodeName(QByteArray::fromStdString(text));
}

// The engine's reasons for leaving a file alone, in the user's language.
const char* const kLeftAloneReasons[] = {
    QT_TRANSLATE_NOOP("SyncReason", "changed since the sync wrote it"),
    QT_TRANSLATE_NOOP("SyncReason", "another output of the sync is in the way"),
    QT_TRANSLATE_NOOP("SyncReason", "a file the sync did not write is in the way"),
    QT_TRANSLATE_NOOP("SyncReason", "cannot read the playlist"),
};

// Only a reason that matches the table exactly is translated, so its texts must stay equal to the
// engine's; another reason is shown as it came.
QString reasonText(const std::string& reason) {
    for (const char* known : kLeftAloneReasons)
        if (reason == known)
            return QCoreApplication::translate("SyncReason", known);
    return QString::fromStdString(reason);
}

// Covers and rewritten playlists count as copied in the summary, like plain copies.
bool copies(SyncAction action) {
    return action == SyncAction::Copy || action == SyncAction::CopyCover ||
           action == SyncAction::RewritePlaylist;
}

} // namespace

// Counts of zero are left out, and a run with none at all says "nothing changed". Three converted
// and one failed in 8 seconds read "Sync: 3 converted, 1 failed in 8 s."; an error that ended the
// sync follows as a second sentence.
QString syncSummaryHeadline(const SyncSummary& summary) {
    QStringList parts;
    if (summary.converted > 0)
        parts << QCoreApplication::translate("SyncSummary", "%n converted", "", summary.converted);
    if (summary.replaced > 0)
        parts << QCoreApplication::translate("SyncSummary", "%n replaced", "", summary.replaced);
    if (summary.copied > 0)
        parts << QCoreApplication::translate("SyncSummary", "%n copied", "", summary.copied);
    if (summary.deleted > 0)
        parts << QCoreApplication::translate("SyncSummary", "%n deleted", "", summary.deleted);
    if (summary.failed > 0)
        parts << QCoreApplication::translate("SyncSummary", "%n failed", "", summary.failed);
    if (summary.leftAlone > 0)
        parts << QCoreApplication::translate("SyncSummary", "%n left alone", "", summary.leftAlone);
    if (summary.stopped > 0)
        parts << QCoreApplication::translate("SyncSummary", "%n stopped", "", summary.stopped);
    if (summary.notDone > 0)
        parts << QCoreApplication::translate("SyncSummary", "%n not done", "", summary.notDone);
    if (parts.isEmpty())
        parts << QCoreApplication::translate("SyncSummary", "nothing changed");
    QString headline = QCoreApplication::translate("SyncSummary", "Sync: %1 in %2.")
                           .arg(parts.join(QStringLiteral(", ")), durationText(summary.seconds));
    if (!summary.error.isEmpty())
        headline += QLatin1Char(' ') +
                    QCoreApplication::translate("SyncSummary", "The sync could not go on: %1")
                        .arg(summary.error);
    return headline;
}

SyncController::SyncController(QWidget* owner, QWidget* window)
    : QObject(owner), owner(owner), window(window), progress(new CAVConvertDlg(owner)),
      clock(steadySeconds) {
    progressTimer.setInterval(kProgressTimerMs);
    // Polling every 20 ms closes the dialog soon after the end instead of at the next 300 ms tick,
    // and goes on after stop() has halted the progress timer.
    runWatch.setInterval(20);
    connect(&progressTimer, &QTimer::timeout, this, &SyncController::progressTick);
    connect(&runWatch, &QTimer::timeout, this, &SyncController::watchRun);
    connect(progress, &CAVConvertDlg::stopPressed, this, &SyncController::stop);
    connect(progress, &CAVConvertDlg::closeRequested, this, &SyncController::closeRequested);
    connect(progress, &CAVConvertDlg::pauseToggled, this, &SyncController::setPaused);
    connect(progress, &CAVConvertDlg::shutdownToggled, this,
            [this](bool checked) { shutdown = checked; });
}

// A run still going is stopped and waited for before the SyncRun is destroyed with the other
// members.
SyncController::~SyncController() {
    stopAndWait();
}

// An empty function puts the steady clock back, so clock stays callable.
void SyncController::setClock(std::function<double()> seconds) {
    clock = seconds ? std::move(seconds) : std::function<double()>(steadySeconds);
}

// Paused time is included here; the estimate, told of each pause, gives the working time. The
// result is 0 before the first run and when the clock reads earlier than the start.
double SyncController::runSeconds() const {
    return startedAt ? std::max(clock() - *startedAt, 0.0) : 0.0;
}

void SyncController::run(AVConvert& target, const SyncOptions& options, SyncPlan plan) {
    if (sync)
        return;
    engine = &target;
    // Must be read before the next line moves the plan into the SyncRun.
    destination = QFileInfo(fromLocal(plan.destinationRoot)).absoluteFilePath();
    sync = std::make_unique<SyncRun>(target, options, std::move(plan));
    paused = false;
    stopRequestedByUser = false;
    shownPercent = -1;
    // Kept because showProgress() overwrites the window's title; it is put back after the run.
    idleTitle = window->windowTitle();
    startedAt = clock();
    estimate.start(0);
    sync->start();
    progressTimer.start();
    runWatch.start();
    const QRect frame = owner->geometry();
    // Centred across the owner and 8 pixels above its bottom edge, but not above its top. With top
    // 100 and bottom 599, a dialog 200 high lands at 391; one 600 high would land at -9 and is
    // placed at 100.
    progress->move(frame.left() + (frame.width() - progress->width()) / 2,
                   std::max(frame.top(), frame.bottom() - progress->height() - 8));
    progress->exec();
    sync->wait();
    // The summary reads the SyncRun's plan and results, so it must be taken before reset()
    // destroys them.
    last = summaryOfRun();
    sync.reset();
    window->setWindowTitle(idleTitle);
    DesktopNotifier::current().showProgress(0, false);
    // A stop by the user cancels the power-off, even if it was asked for.
    const bool powerOff = shutdown && !stopRequestedByUser;
    shutdown = false;
    if (!powerOff)
        reportEnd();
    if (powerOff && PowerOffCountdown::confirm(powerOffCountdownSeconds, owner))
        PowerOff::current().request();
}

// Only the first call in a run acts. With the progress timer halted the display stands still until
// finishRun() refreshes it, while runWatch goes on looking for the end.
void SyncController::stop() {
    if (!sync || stopRequestedByUser)
        return;
    stopRequestedByUser = true;
    sync->stop();
    progressTimer.stop();
    stopWatch.start();
}

// Blocks the caller until the run is over but leaves the dialog and the SyncRun alone; the next
// timer tick then ends the run in the usual way.
void SyncController::stopAndWait() {
    stop();
    if (sync)
        sync->wait();
}

// Ignored once a stop was asked for, and when nothing would change, so the engine and the estimate
// see pauses and resumes strictly in turn.
void SyncController::setPaused(bool pause) {
    if (!sync || stopRequestedByUser || pause == paused)
        return;
    paused = pause;
    if (pause) {
        sync->pause();
        estimate.pause(runSeconds());
    } else {
        sync->resume();
        estimate.resume(runSeconds());
    }
    progress->SetPaused(pause);
    showProgress();
}

// The timers run only while sync is set: run() starts them after creating it, and finishRun()
// stops them before it is released.
void SyncController::progressTick() {
    showProgress();
    if (sync->finished())
        finishRun();
}

void SyncController::watchRun() {
    if (sync->finished()) {
        finishRun();
        return;
    }
    // A stop that completes within 150 ms closes the dialog without this notice flashing up.
    if (stopRequestedByUser && stopWatch.elapsed() >= kStoppingNoticeMs && !progress->isStopping())
        progress->ShowStopping();
}

// Both timers are stopped first, so the end is handled once, whichever of them saw it.
void SyncController::finishRun() {
    progressTimer.stop();
    runWatch.stop();
    // Stored now because runSeconds() keeps growing after the run has ended.
    endedAfterSeconds = runSeconds();
    // No active window means the user is working in another program; reportEnd() then sends a
    // desktop notification as well.
    attendedAtEnd = QApplication::activeWindow() != nullptr;
    sync->wait();
    showProgress();
    progress->finish();
}

// The first line follows the conversion a pipeline took up last, then the copies and the
// rest; the whole run's line counts the actions that do work, a conversion by the share
// of its seconds done.
void SyncController::showProgress() {
    const SyncPhase phase = sync->phase();
    const int total = sync->totalActions();
    const int conversions = static_cast<int>(sync->taskItems().size());
    // The engine's task arrays are the sync's only once its worker runs: before, the run
    // is still filling them.
    const bool converting = phase == SyncPhase::Converting && engine->workerRunning();
    double fraction = total > 0 ? double(sync->doneActions()) / total : 0;
    if (converting) {
        // Conversions weigh as much as their share of the actions: with 6 conversions among 10
        // actions, half the conversion work gives 0.5 * 6 / 10 = 0.3.
        fraction = total > 0 ? runProgressOf(*engine).fraction() * conversions / total : 0;
        const int measuring = engine->measuringPercent.load();
        // The file a pipeline took up last; once it has ended, another still running.
        int task = engine->lastStartedTask.load();
        int percent = runningPercentOf(*engine, task);
        // A negative percent means the task is not running; the loop then settles on the
        // lowest-numbered task that is.
        for (int t = 0; percent < 0 && t < conversions; ++t)
            if (const int running = runningPercentOf(*engine, t); running >= 0) {
                task = t;
                percent = running;
            }
        if (measuring >= 0) {
            progress->SetCurrentLine(
                QCoreApplication::translate("RunController", "Measuring loudness   %1%")
                    .arg(measuring));
            progress->SetCurrentPercent(measuring);
        } else if (percent >= 0 && task >= 0 && task < conversions) {
            // Engine tasks are numbered apart from plan items: if taskItems holds 2 and 5, task 1
            // is items[5].
            const SyncItem& item = sync->plan().items[sync->taskItems()[task]];
            progress->SetCurrentLine(
                QCoreApplication::translate("RunController", "%1   %2% has completed")
                    .arg(QFileInfo(fromLocal(item.source)).fileName())
                    .arg(percent));
            progress->SetCurrentPercent(percent);
        }
    } else if (phase == SyncPhase::Copying) {
        progress->SetCurrentLine(tr("Copying covers, playlists and files as they are..."));
        progress->SetCurrentPercent(0);
    } else if (phase == SyncPhase::Finishing || phase == SyncPhase::Finished) {
        progress->SetCurrentLine(tr("Finishing the copy..."));
        progress->SetCurrentPercent(phase == SyncPhase::Finished ? 100 : 0);
    }
    fraction = std::clamp(fraction, 0.0, 1.0);
    // Rounded down so that 100% is not shown early: 0.996 gives 99.
    const int runPercent = static_cast<int>(std::floor(fraction * 100));
    progress->SetTotalLine(QCoreApplication::translate(
                               "RunController", "%1% done, %2 of %n task(s) completed", "", total)
                               .arg(runPercent)
                               .arg(sync->doneActions()));
    progress->SetTotalPercent(runPercent);
    const double now = runSeconds();
    // The estimate must take in this fraction before the time left is read from it below.
    estimate.update(now, fraction);
    progress->SetTimeLine(runTimeText(estimate.elapsed(now), estimate.remaining(), paused));
    window->setWindowTitle(
        QCoreApplication::translate("RunController", "%1% — Sorvanta").arg(runPercent));
    // The desktop is told only when the whole percent changes; the -1 set by run() lets the first
    // value through, even 0.
    if (runPercent != shownPercent) {
        shownPercent = runPercent;
        DesktopNotifier::current().showProgress(fraction, true);
    }
}

SyncSummary SyncController::summaryOfRun() const {
    SyncSummary summary;
    summary.seconds = endedAfterSeconds;
    summary.stoppedByUser = stopRequestedByUser;
    summary.error = QString::fromStdString(sync->error());
    const SyncPlan& plan = sync->plan();
    const std::vector<SyncItemResult>& results = sync->results();
    // A failed conversion's reason in the user's language, as a Convert row says it.
    std::vector<int> taskOfItem(plan.items.size(), -1);
    // Inverts taskItems: with 2 and 5 in it, taskOfItem[5] becomes 1, and items without a
    // conversion task keep -1.
    for (std::size_t t = 0; t < sync->taskItems().size(); ++t)
        taskOfItem[sync->taskItems()[t]] = static_cast<int>(t);
    for (std::size_t i = 0; i < plan.items.size() && i < results.size(); ++i) {
        const SyncItem& item = plan.items[i];
        const SyncItemResult& result = results[i];
        // Kept and stale items needed no work from the run, so they enter none of the counts.
        if (item.action == SyncAction::Keep || item.action == SyncAction::Stale)
            continue;
        switch (result.outcome) {
        case SyncOutcome::Done:
            // Each comparison adds 0 or 1, so a finished Reconvert raises replaced and leaves the
            // other three as they were.
            summary.converted += item.action == SyncAction::Convert;
            summary.replaced += item.action == SyncAction::Reconvert;
            summary.copied += copies(item.action);
            summary.deleted += item.action == SyncAction::Delete;
            break;
        case SyncOutcome::Failed: {
            ++summary.failed;
            QString reason = reasonText(result.reason);
            if (const int task = taskOfItem[i];
                task >= 0 && task < static_cast<int>(engine->taskError.size())) {
                // A nonzero error code from the engine replaces the sync's own reason; with 0 that
                // reason stands.
                if (const int error = engine->taskError[task].load(); error != 0) {
                    const ReasonText text = failureReasonText(error);
                    // The argument is filled in after translation, because the lookup needs the
                    // text with its placeholder.
                    reason = QCoreApplication::translate("FailureReason", text.text.c_str());
                    if (!text.argument.empty())
                        reason = reason.arg(QString::fromStdString(text.argument));
                }
            }
            summary.failures << tr("%1: %2").arg(fromLocal(item.source), reason);
            break;
        }
        case SyncOutcome::LeftAlone:
            ++summary.leftAlone;
            break;
        case SyncOutcome::Stopped:
            ++summary.stopped;
            break;
        case SyncOutcome::NotDone:
            ++summary.notDone;
            break;
        }
    }
    return summary;
}

void SyncController::reportEnd() {
    const QString headline = syncSummaryHeadline(last);
    if (!attendedAtEnd)
        DesktopNotifier::current().notify(
            last.stoppedByUser ? tr("Sync stopped") : tr("Sync finished"), headline);
    // The box is made at the first report and reused, so the button is connected once. The handler
    // reads destination when pressed and thus opens the latest run's folder.
    if (!summaryBox) {
        summaryBox = new CRunSummary(owner);
        connect(summaryBox, &CRunSummary::openFolderPressed, this,
                [this] { openFolderOrSay(destination, summaryBox); });
    }
    summaryBox->SetSummary(headline, last.failures, QFileInfo(destination).isDir());
    summaryBox->show();
    summaryBox->activateWindow();
}
