// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The task list: the one owner of the rows of CCheckListCtrl 1114, which are the only store
// of the tasks. Everything else reads and writes a task through the typed access here, never
// by column number.

#include "ClipTask.h"
#include "TaskTags.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class CCheckListCtrl;
struct CueTrack;
struct MediaInfo;

// A range in seconds, exact (a cue sheet's track); no end: to the end of the file.
struct ExactRange {
    double start = 0;
    std::optional<double> end;
};

// What the "Status" column says of a task.
enum class TaskState { Ready, Completed, Failed, Stopped, Skipped };

class TaskList : public QObject {
    Q_OBJECT

  public:
    // Sets up the columns of `list` (owned by the window) and hides it until rows come.
    explicit TaskList(CCheckListCtrl* list);
    ~TaskList() override;

    CCheckListCtrl* control() const { return list; }

    int count() const;
    QString path(int row) const;
    QString startText(int row) const;
    QString endText(int row) const;
    std::int64_t startSeconds(int row) const;
    std::int64_t endSeconds(int row) const;
    // The file's length in whole seconds, as the probe found it.
    std::int64_t lengthSeconds(int row) const;
    // The folder the file came in with (a dropped folder), empty for a file added alone:
    // the root a mirrored tree of outputs starts from.
    QString treeRoot(int row) const;
    void setTreeRoot(int row, const QString& root);
    // Makes `row` (a row of the track's file) that track: its range, its tags and its label,
    // which the path cell shows after the file and which names its output by default.
    void setTrack(int row, const CueTrack& track);
    QString trackLabel(int row) const; // empty for a row that is no track
    // The task as messages name it: its file's name, and a track's label after it.
    QString shownName(int row) const;
    // The track's range as its sheet gives it, until the user marks another in the clip dialog.
    std::optional<ExactRange> exactRange(int row) const;
    TaskTags trackTags(int row) const;
    QString outputFormat(int row) const;
    QString statusText(int row) const;
    bool checked(int row) const;

    // A row for a file the probe accepted; its range is the whole file and its status Ready.
    int insert(int row, const QString& path, const MediaInfo& probe, const QString& format,
               bool checked);
    void setChecked(int row, bool checked);
    // `reason` (why a task failed) shows as the status cell's tooltip; empty for none.
    void setStatus(int row, TaskState state, const QString& reason = {});
    QString statusReason(int row) const;
    // A task that kept what decoded of a damaged source, or whose output could not keep
    // everything (a picture too large): its status gets a warning mark and `warning` as a
    // line of its tooltip.
    void setWarning(int row, const QString& warning);
    // A task being converted shows how far it has come: "Converting 37%".
    void setConverting(int row, int percent);
    // A task held by Pause: "Paused".
    void setPaused(int row);
    void setOutputFormatOfAll(const QString& format);

    // The clip dialog's view of a task, and the range it hands back.
    ClipTask clipTask(int row) const;
    // A range other than the one shown replaces a track's exact range.
    void setClipRange(int row, const QString& begin, const QString& end);
    // A row of `row`'s file just below it, with the range `begin` to `end`, checked as `row`
    // is; its status Ready. Returns the new row.
    // With `exact`, the part keeps that range to the fraction of a second (a part found
    // between silences) until the user marks another.
    int insertPart(int row, const QString& begin, const QString& end,
                   const std::optional<ExactRange>& exact = std::nullopt);

    // Selection, in list order; -1 when there is none (further).
    int firstSelected() const;
    int nextSelected(int row) const;
    // The file of the last selected task, empty when none is selected: what Play loads.
    QString lastSelectedPath() const;
    // Makes `row` the only selected and the current row, with the keyboard focus.
    void focusRow(int row);

    // Remove: the first selected row goes and the row after it (or the new last row) is
    // selected. False when nothing was selected.
    bool removeSelected();
    void clear();

  signals:
    // The selection or the set of rows changed.
    void selectionChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString text(int row, int column) const;
    void setOutputFormat(int row, const QString& format);
    void fitStatusColumn();

    CCheckListCtrl* list;
};
