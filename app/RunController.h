// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run control of Convert and Merge: which rows take part, filling the engine, starting
// its worker, the progress dialog shown for the whole run with its 300 ms tick, Stop, the
// sweep of the tasks' statuses into the rows, the end of the run and the power-off after it.

#include "RunEstimate.h"
#include "RunSummary.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class AVConvert;
class CAVConvertDlg;
class CRunSummary;
class QWidget;
class TaskList;
enum class WorkerKind;

class RunController : public QObject {
    Q_OBJECT

  public:
    // The progress dialog and every message belong to `window`.
    RunController(TaskList& tasks, QWidget* window);
    ~RunController() override;

    // Notes which rows are checked; false, after saying so, when there are no rows or fewer
    // checked than the run needs (one for Convert, two for Merge).
    bool takeCheckedRows(WorkerKind kind);
    // Fills the engine for the rows taken, starts the worker and returns once the run has
    // ended and the progress dialog has closed. `selectorText` names the output extension.
    void run(WorkerKind kind, const QString& outputFolder, const QString& selectorText);

    bool isRunning() const { return running; }
    // Stop (the progress dialog's button, or closing the program during a run):
    // the worker finalises its current output and the run ends.
    void stop();
    // Pause (true) holds every running task, Resume (false) lets them go on.
    void setPaused(bool pause);
    bool isPaused() const { return paused; }
    // Stop, and wait here until the worker has finalised its outputs (the session is ending
    // and may not wait for the event loop); the run then ends at its next tick.
    void stopAndWait();
    // Tasks that really completed in the current (or last) run.
    int completedCount() const { return completed; }
    bool shutdownRequested() const { return shutdown; }
    CAVConvertDlg& progressDialog() { return *progress; }
    // The box that says how the last run ended; null before the first run has ended.
    CRunSummary* summary() const { return summaryBox; }
    // Seconds the run has been working (paused time left out) and the estimate of the time
    // it still needs, as the dialog shows them.
    double workingSeconds() const { return estimate.elapsed(runSeconds()); }
    std::optional<double> remainingSeconds() const { return estimate.remaining(); }
    double runSeconds() const;
    // The monotonic clock, in seconds, the run's times are read from (the steady clock unless
    // a test follows a run on simulated time).
    void setClock(std::function<double()> seconds);
    // Seconds of the countdown before powering off (0: no countdown box).
    void setPowerOffCountdown(int seconds) { powerOffCountdownSeconds = seconds; }
    // Tasks Convert converts at once, over the settings' choice; 0: the settings' choice.
    void setConvertJobs(int jobs) { convertJobs = jobs; }

  signals:
    // A run has ended (completed or stopped) and the progress dialog has closed.
    void finished();
    // The user asked to close the program from the progress dialog.
    void closeRequested();

  private:
    AVConvert& engine() const;
    void prepareEngine(WorkerKind kind, const QString& outputFolder, const QString& selectorText);
    void progressTick();
    void sweepStatuses();
    void showProgress();
    void showTimes(double fraction);
    void watchWorker();
    void finishRun();
    RunSummary summaryOfRun() const;
    void reportEnd(const RunSummary& summary);
    // The translated reason task `task` failed.
    QString reasonOf(int task) const;
    QString partialOutputOf(int task) const;
    // What the row and the summary warn of: how much of a damaged source could be decoded,
    // and what the output could not keep (a picture too large, the cue sheet); none for a
    // task whose output is whole.
    QStringList warningsOf(int task) const;
    void showWarning(int row, int task);

    TaskList& tasks;
    QWidget* window;
    CAVConvertDlg* progress;
    QTimer progressTimer; // timer 1 of the window
    QTimer workerWatch;   // ends the run as soon as the worker has returned
    QElapsedTimer stopWatch;
    std::function<double()> clock;
    std::optional<double> runStartedAt; // on `clock`, of the current (or last) run
    RunEstimate estimate;
    QString idleTitle; // the window's title between runs
    CRunSummary* summaryBox = nullptr;
    QString summaryFolder;
    double endedAfterSeconds = 0;
    bool attendedAtEnd = true;
    int shownPercent = -1; // on the task bar entry
    // Row map of the run: entry i is i when row i was checked, -1 otherwise.
    std::vector<int> checkedRows;
    int completed = 0;
    int convertJobs = 0;
    int powerOffCountdownSeconds = 10;
    bool running = false;
    bool stopRequestedByUser = false;
    bool paused = false;
    bool shutdown = false;
};
