// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run of a library sync from the window: the sync's own thread drives the engine, and
// this follows it as the run control follows Convert: the progress dialog for the whole
// run with its 300 ms tick, Pause, Stop, the time left, the share done on the task bar,
// the summary box at the end, and the power-off after it when asked.

#include "RunEstimate.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class AVConvert;
class CAVConvertDlg;
class CRunSummary;
class QWidget;
class SyncRun;
struct SyncOptions;
struct SyncPlan;

// What a sync came to, for the summary box and the notification.
struct SyncSummary {
    int converted = 0;
    int replaced = 0;
    int copied = 0; // files as they are, covers and playlists
    int deleted = 0;
    int failed = 0;
    int leftAlone = 0;
    int stopped = 0;      // a stop ended its conversion or copy: nothing of it is left
    int notDone = 0;      // not reached before the stop
    QStringList failures; // "a/b.flac: No such file or directory"
    QString error;        // why the run could not begin, or could not keep its record
    double seconds = 0;
    bool stoppedByUser = false;
};

// "4 converted, 1 replaced, 2 copied, 1 deleted in 8 s."
QString syncSummaryHeadline(const SyncSummary& summary);

class SyncController : public QObject {
    Q_OBJECT

  public:
    // The progress dialog, the summary and every message belong to `owner` (the sync
    // dialog); `window` carries the share done in its title.
    SyncController(QWidget* owner, QWidget* window);
    ~SyncController() override;

    // Runs `plan` on `engine` (its target parameters filled as the plan's were) and returns
    // once the run has ended, the progress dialog has closed and the summary shows.
    void run(AVConvert& engine, const SyncOptions& options, SyncPlan plan);

    bool isRunning() const { return sync != nullptr; }
    // Stop: the conversions end as a stopped Convert's do; nothing more begins.
    void stop();
    void setPaused(bool pause);
    // Stop, and wait here until the run has ended (the session is ending).
    void stopAndWait();
    CAVConvertDlg& progressDialog() { return *progress; }
    // The box of the last run's end; null before.
    CRunSummary* summary() const { return summaryBox; }
    const SyncSummary& lastSummary() const { return last; }
    // The monotonic clock the run's times are read from, in seconds.
    void setClock(std::function<double()> seconds);
    void setPowerOffCountdown(int seconds) { powerOffCountdownSeconds = seconds; }

    // The sync dialog closes: at once, or once the run under way has ended.
    void closeDialog() { emit dialogCloseRequested(); }

  signals:
    // The user asked to close the program from the progress dialog.
    void closeRequested();
    void dialogCloseRequested();

  private:
    void progressTick();
    void watchRun();
    void finishRun();
    void showProgress();
    SyncSummary summaryOfRun() const;
    void reportEnd();
    double runSeconds() const;

    QWidget* owner;
    QWidget* window;
    CAVConvertDlg* progress;
    CRunSummary* summaryBox = nullptr;
    QTimer progressTimer;
    QTimer runWatch;
    QElapsedTimer stopWatch;
    std::function<double()> clock;
    std::optional<double> startedAt;
    RunEstimate estimate;
    AVConvert* engine = nullptr;
    std::unique_ptr<SyncRun> sync;
    QString destination;
    QString idleTitle;
    SyncSummary last;
    double endedAfterSeconds = 0;
    int powerOffCountdownSeconds = 10;
    int shownPercent = -1;
    bool paused = false;
    bool stopRequestedByUser = false;
    bool shutdown = false;
    bool attendedAtEnd = true;
};
