// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskList.h"

#include "CCheckListCtrl.h"
#include "CueTracks.h"
#include "MediaInfo.h"
#include "PathTexts.h"
#include "TaskCellTexts.h"
#include "TaskColumns.h"
#include "TimeText.h"

#include <QEvent>
#include <QItemSelectionModel>

namespace {
// Keeps the conversion tasks as texts in the rows of a check list and turns them back into
// numbers, ranges and tags when they are read. insert() fills a row from the probed file,
// setTrack() narrows it to a cue sheet's track, and clipTask() gathers what a conversion needs. A
// clip's times stand in a row twice, as whole seconds to show and, for some rows, as an exact
// range in a hidden column, so whatever changes one has to look after the other. The list is
// visible only while it has rows.
const QColor kListBackground(241, 250, 233);
const QChar kUnitSeparator(0x1f);

QString exactSeconds(double seconds) {
    return QString::number(seconds, 'g', 17);
}

// The cast drops the fraction: 83.9 shows as 83 seconds. The exact value lives on in the
// TrackRange column.
QString timeText(double seconds) {
    return QString::fromStdString(timeTextFromSeconds(static_cast<std::int64_t>(seconds)));
}
} // namespace

TaskList::TaskList(CCheckListCtrl* list) : QObject(list), list(list) {
    list->SetBkColor(kListBackground);
    // Paths keep their file name in view and formats show their short name; the whole
    // texts are the cells' tooltips.
    list->setItemDelegate(new TaskCellTexts(TaskColumn::SourceFile, TaskColumn::OutputFormat, list,
                                            TaskColumn::TrackLabel));
    const int clientWidth = list->GetClientWidth();
    list->InsertColumn(TaskColumn::SourceFile, tr("Source file"), 200);
    list->InsertColumn(TaskColumn::StartTime, tr("Start time"), 75);
    list->InsertColumn(TaskColumn::EndTime, tr("End time"), 75);
    list->InsertColumn(TaskColumn::OutputFormat, tr("Output format"), 100);
    // 450 is the sum of the four widths before it, 200 + 75 + 75 + 100; fitStatusColumn() works
    // the width out again at each resize of the viewport.
    list->InsertColumn(TaskColumn::Status, tr("Status"), clientWidth - 450);
    // The length and the tree root are the rows' own, not the user's to read.
    list->InsertStoredColumn();
    // These calls name no column, so their order has to follow the numbers in TaskColumn: Duration
    // 5, TreeRoot 6, then the track's 7 to 9.
    list->InsertStoredColumn();
    // A cue sheet's track: its label, exact range and tags.
    for (int column = TaskColumn::TrackLabel; column <= TaskColumn::TrackTags; ++column)
        list->InsertStoredColumn();
    list->InitCheckHeader();
    list->hide();
    // The viewport is watched rather than the list, because a scroll bar that appears narrows the
    // viewport while the list keeps its size.
    list->viewport()->installEventFilter(this);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TaskList::selectionChanged);
}

TaskList::~TaskList() = default;

int TaskList::count() const {
    return list->GetItemCount();
}

QString TaskList::text(int row, int column) const {
    return list->GetItemText(row, column);
}

QString TaskList::path(int row) const {
    return text(row, TaskColumn::SourceFile);
}

QString TaskList::startText(int row) const {
    return text(row, TaskColumn::StartTime);
}

QString TaskList::endText(int row) const {
    return text(row, TaskColumn::EndTime);
}

std::int64_t TaskList::startSeconds(int row) const {
    return secondsFromTimeText(startText(row).toStdString());
}

std::int64_t TaskList::endSeconds(int row) const {
    return secondsFromTimeText(endText(row).toStdString());
}

// Written by insert() as a plain decimal.
std::int64_t TaskList::lengthSeconds(int row) const {
    return text(row, TaskColumn::Duration).toLongLong();
}

QString TaskList::treeRoot(int row) const {
    return text(row, TaskColumn::TreeRoot);
}

void TaskList::setTreeRoot(int row, const QString& root) {
    list->SetItemText(row, TaskColumn::TreeRoot, root);
}

// Expects a row that insert() has filled: the path is read for the tooltip, and a track without an
// end keeps the end time already there.
void TaskList::setTrack(int row, const CueTrack& track) {
    const QString label = QString::fromStdString(track.label);
    list->SetItemText(row, TaskColumn::TrackLabel, label);
    list->SetItemToolTip(row, TaskColumn::SourceFile,
                         tr("%1, track %2").arg(path(row)).arg(track.number));
    const std::optional<double> end = track.endSeconds();
    // A track from 12.5 to 200.25 is stored as "12.5 200.25", an open one as "12.5 ". The space at
    // the end stays, since exactRange() tells an open end from no range by it.
    list->SetItemText(row, TaskColumn::TrackRange,
                      exactSeconds(track.startSeconds()) + QLatin1Char(' ') +
                          (end ? exactSeconds(*end) : QString()));
    // Keys and values alternate in one flat list; trackTags() pairs them again by position.
    QStringList tags;
    for (const auto& [key, value] : track.tags)
        tags << QString::fromStdString(key) << QString::fromStdString(value);
    list->SetItemText(row, TaskColumn::TrackTags, tags.join(kUnitSeparator));
    list->SetItemText(row, TaskColumn::StartTime, timeText(track.startSeconds()));
    if (end)
        list->SetItemText(row, TaskColumn::EndTime, timeText(*end));
}

QString TaskList::trackLabel(int row) const {
    return text(row, TaskColumn::TrackLabel);
}

QString TaskList::shownName(int row) const {
    const QString name = fileNameOfPath(path(row));
    const QString label = trackLabel(row);
    return label.isEmpty() ? name : name + QStringLiteral(" \u2014 ") + label;
}

std::optional<ExactRange> TaskList::exactRange(int row) const {
    // An empty cell splits into one part and means no range; "12.5 " splits into two, the second
    // empty, and means up to the end of the file.
    const QStringList parts = text(row, TaskColumn::TrackRange).split(QLatin1Char(' '));
    if (parts.size() != 2)
        return std::nullopt;
    ExactRange range{parts[0].toDouble(), std::nullopt};
    if (!parts[1].isEmpty())
        range.end = parts[1].toDouble();
    return range;
}

TaskTags TaskList::trackTags(int row) const {
    const QString joined = text(row, TaskColumn::TrackTags);
    if (joined.isEmpty())
        return {};
    const QStringList parts = joined.split(kUnitSeparator);
    TaskTags tags;
    // Steps over pairs; the bound keeps i + 1 inside the list, so a key without a value at the end
    // is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        tags.emplace_back(parts[i].toStdString(), parts[i + 1].toStdString());
    return tags;
}

QString TaskList::outputFormat(int row) const {
    return text(row, TaskColumn::OutputFormat);
}

QString TaskList::statusText(int row) const {
    return text(row, TaskColumn::Status);
}

bool TaskList::checked(int row) const {
    return list->GetCheck(row);
}

int TaskList::insert(int row, const QString& path, const MediaInfo& probe, const QString& format,
                     bool checked) {
    // The index the list returns is the one to use from here on, and the one the caller gets.
    row = list->InsertItem(row, path);
    list->SetItemText(row, TaskColumn::StartTime,
                      QString::fromStdString(timeTextFromSeconds(probe.startSeconds)));
    list->SetItemText(row, TaskColumn::EndTime,
                      QString::fromStdString(timeTextFromSeconds(probe.durationSeconds)));
    setOutputFormat(row, format);
    setStatus(row, TaskState::Ready);
    // Integer division cuts to whole seconds: 83900000 microseconds give "83".
    list->SetItemText(row, TaskColumn::Duration,
                      QString::number(probe.durationMicroseconds / 1000000));
    if (checked)
        list->SetCheck(row, true);
    list->show();
    return row;
}

void TaskList::setChecked(int row, bool checked) {
    if (list->GetCheck(row) != checked)
        list->SetCheck(row, checked);
}

void TaskList::setOutputFormat(int row, const QString& format) {
    list->SetItemText(row, TaskColumn::OutputFormat, format);
    // The cell is drawn with the short name, so the tooltip is where the full format can be read.
    list->SetItemToolTip(row, TaskColumn::OutputFormat, format);
}

// Replaces the text, the tooltip and the description together, which also removes a mark and a tip
// left by setWarning(). A warning therefore has to be set after the status it belongs to.
void TaskList::setStatus(int row, TaskState state, const QString& reason) {
    QString status;
    switch (state) {
    case TaskState::Ready:
        status = tr(" Ready");
        break;
    case TaskState::Completed:
        status = tr("Completed");
        break;
    case TaskState::Failed:
        status = tr("Failure");
        break;
    case TaskState::Stopped:
        status = tr("Stopped");
        break;
    case TaskState::Skipped:
        status = tr("Skipped");
        break;
    }
    list->SetItemText(row, TaskColumn::Status, status);
    list->SetItemToolTip(row, TaskColumn::Status, reason);
    list->SetItemDescription(row, reason);
}

void TaskList::setConverting(int row, int percent) {
    list->SetItemText(row, TaskColumn::Status, tr("Converting %1%").arg(percent));
    // Clears the reason of an earlier run, which would otherwise still show beside the progress.
    list->SetItemToolTip(row, TaskColumn::Status, QString());
}

void TaskList::setPaused(int row) {
    list->SetItemText(row, TaskColumn::Status, tr("Paused"));
    list->SetItemToolTip(row, TaskColumn::Status, QString());
}

// Can be called repeatedly: "Completed" gets its mark once, and a further, different warning only
// adds a line to the tooltip.
void TaskList::setWarning(int row, const QString& warning) {
    const QString mark = QStringLiteral(" \u26A0");
    const QString status = statusText(row);
    if (!status.endsWith(mark))
        list->SetItemText(row, TaskColumn::Status, status + mark);
    // After what the status's own tooltip says.
    const QString tip = statusReason(row);
    if (!tip.contains(warning))
        list->SetItemToolTip(row, TaskColumn::Status,
                             tip.isEmpty() ? warning : tip + QLatin1Char('\n') + warning);
}

QString TaskList::statusReason(int row) const {
    return list->GetItemToolTip(row, TaskColumn::Status);
}

void TaskList::setOutputFormatOfAll(const QString& format) {
    for (int row = 0; row < count(); ++row)
        setOutputFormat(row, format);
}

ClipTask TaskList::clipTask(int row) const {
    ClipTask task{path(row), startText(row), endText(row), lengthSeconds(row)};
    // The exact range goes along with the shown times; without one, exactBegin and exactEnd are
    // left as they were initialised.
    if (const std::optional<ExactRange> exact = exactRange(row)) {
        task.exactBegin = exact->start;
        task.exactEnd = exact->end;
    }
    return task;
}

void TaskList::setClipRange(int row, const QString& begin, const QString& end) {
    // Compared before the new times are written, as afterwards they would match every time. A
    // track starting at 12.5 shows 12 seconds, so confirming the same texts keeps the 12.5, while
    // a changed time drops the exact range.
    if (begin != startText(row) || end != endText(row))
        list->SetItemText(row, TaskColumn::TrackRange, QString());
    list->SetItemText(row, TaskColumn::StartTime, begin);
    list->SetItemText(row, TaskColumn::EndTime, end);
}

int TaskList::insertPart(int row, const QString& begin, const QString& end,
                         const std::optional<ExactRange>& exact) {
    // The part goes below its source, so `row` still points at the source for the copying that
    // follows.
    const int part = list->InsertItem(row + 1, path(row));
    for (int column = TaskColumn::StartTime; column <= TaskColumn::TrackTags; ++column)
        list->SetItemText(part, column, text(row, column));
    // The loop has copied the text already; this call gives the new row its tooltip.
    setOutputFormat(part, outputFormat(row));
    // Replaces the copied status, so a part of a completed row starts as ready.
    setStatus(part, TaskState::Ready);
    // A part of a track is a part of its file, named as the file's parts are.
    list->SetItemText(part, TaskColumn::TrackLabel, QString());
    // The copied range is the source's; left here, clipTask() would hand it on as the part's own.
    // The tags, the length and the tree root stay as copied.
    list->SetItemText(part, TaskColumn::TrackRange, QString());
    list->SetItemText(part, TaskColumn::StartTime, begin);
    list->SetItemText(part, TaskColumn::EndTime, end);
    if (exact)
        list->SetItemText(part, TaskColumn::TrackRange,
                          exactSeconds(exact->start) + QLatin1Char(' ') +
                              (exact->end ? exactSeconds(*exact->end) : QString()));
    if (checked(row))
        list->SetCheck(part, true);
    return part;
}

int TaskList::firstSelected() const {
    return list->GetFirstSelectedItem();
}

int TaskList::nextSelected(int row) const {
    return list->GetNextSelectedItem(row);
}

QString TaskList::lastSelectedPath() const {
    const QList<int> selected = list->GetSelectedItems();
    return selected.isEmpty() ? QString() : path(selected.last());
}

void TaskList::focusRow(int row) {
    list->SetItemSelected(row, true);
    list->SetFocusedItem(row);
    list->setFocus();
}

// Removes one row, the first selected, even when more are selected, and returns false when there
// is none.
bool TaskList::removeSelected() {
    const int row = firstSelected();
    if (row < 0)
        return false;
    list->DeleteItem(row);
    list->viewport()->repaint();
    // The next row has moved up to the same index, so that one gets the focus. After the last of
    // five rows, index 4, is removed, min(4, 3) picks the new last row.
    const int rows = count();
    if (rows == 0)
        list->hide();
    else
        focusRow(std::min(row, rows - 1));
    // Sent in addition to what the selection model reports, so a listener may hear of one removal
    // more than once.
    emit selectionChanged();
    return true;
}

void TaskList::clear() {
    list->DeleteAllItems();
    list->hide();
    emit selectionChanged();
}

bool TaskList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == list->viewport())
        fitStatusColumn();
    // The resize is only observed: the base class returns false, and the viewport still handles
    // the event itself.
    return QObject::eventFilter(watched, event);
}

// Status takes what the other columns leave, so it gives way to the vertical scroll bar of a
// long list instead of bringing up a sideways bar that covers a row.
void TaskList::fitStatusColumn() {
    int others = 0;
    // The hidden columns come after Status and take no part in the sum. With the first widths, 450
    // in all, a viewport of 800 leaves 350.
    for (int column = TaskColumn::SourceFile; column < TaskColumn::Status; ++column)
        others += list->GetColumnWidth(column);
    const int width = list->viewport()->width() - others;
    // When the other columns fill the viewport, Status keeps the width it had.
    if (width > 0)
        list->SetColumnWidth(TaskColumn::Status, width);
}
