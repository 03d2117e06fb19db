// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One add of files to the task list, without holding up the window: the files are probed
// on worker threads, each result comes back to the user-interface thread as a queued
// call, and the rows are inserted in the order the files came in; refused files are
// collected for one message at the end. While it works the window takes no mouse or key
// input (it still repaints, and its timers and the preview go on); past half a second an
// "Adding files..." box shows the count, and its Cancel keeps the rows added so far. A cue
// sheet adds one row per track of its file (an image found in a dropped folder beside its
// sheet is not added whole as well); a sheet that gives none is refused.

#include "CueTracks.h"
#include "FileProber.h"
#include "MediaFiles.h"
#include "MediaProbe.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TaskList;
class QWidget;

// Appended and checked (Add), or one unchecked block at the top (a drop).
enum class AddPlacement { AppendChecked, TopUnchecked };

class FileAdder : public QObject {
    Q_OBJECT

  public:
    // Starts adding `files` to `tasks`, each row with its file's root, with the output format
    // `format`: appended and checked, or as one unchecked block at the top. `firstAppended` is
    // called when the first appended row is in. `finished` is called once, from the event loop of
    // `window`, after the last row or a Cancel; the adder may be destroyed there. `pace`
    // paces the probes (FileProber::Pace).
    FileAdder(QWidget* window, TaskList& tasks, const QList<AddedFile>& files,
              const QString& format, AddPlacement placement, std::function<void()> firstAppended,
              std::function<void()> finished, FileProber::Pace pace = {});
    ~FileAdder() override;

    AddPlacement placement() const { return where; }
    // "File:<name> is invalid! (<reason>)", one line per file refused.
    const QStringList& refusedLines() const { return refused; }
    // Files of a dropped folder that are not media, left out without a refusal.
    int notMediaCount() const { return leftOut; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void arrived(std::size_t index, ProbeResult result);
    void insertReady();
    void insert(qsizetype index, const ProbeResult& result);
    void showProgress();
    void finish();

    QWidget* window;
    TaskList& tasks;
    QStringList paths;
    QStringList roots;
    std::vector<std::optional<CueTrack>> tracks; // of each path: the track it is, if any
    QString format;
    AddPlacement where;
    std::function<void()> firstAppended;
    std::function<void()> finished;
    int rowsBefore = 0;
    int accepted = 0;
    QStringList refused;
    int leftOut = 0;
    std::vector<std::optional<ProbeResult>> results;
    std::size_t nextIndex = 0;
    bool insertPosted = false;
    bool done = false;
    QElapsedTimer sinceBoxShown; // since the box last showed the count
    QTimer showTimer;
    QProgressDialog box;
    std::unique_ptr<FileProber> prober; // last: its workers are joined before the rest goes
};
