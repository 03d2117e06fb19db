// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskList.h"

#include "CCheckListCtrl.h"
#include "MediaInfo.h"
#include "TaskCellTexts.h"
#include "TaskColumns.h"
#include "TimeText.h"

#include <QEvent>
#include <QItemSelectionModel>

namespace {
const QColor kListBackground(241, 250, 233);
} // namespace

TaskList::TaskList(CCheckListCtrl* list) : QObject(list), list(list) {
    list->SetBkColor(kListBackground);
    // Paths keep their file name in view and formats show their short name; the whole
    // texts are the cells' tooltips.
    list->setItemDelegate(
        new TaskCellTexts(TaskColumn::SourceFile, TaskColumn::OutputFormat, list));
    const int clientWidth = list->GetClientWidth();
    list->InsertColumn(TaskColumn::SourceFile, tr("Source file"), 200);
    list->InsertColumn(TaskColumn::StartTime, tr("Start time"), 75);
    list->InsertColumn(TaskColumn::EndTime, tr("End time"), 75);
    list->InsertColumn(TaskColumn::OutputFormat, tr("Output format"), 100);
    list->InsertColumn(TaskColumn::Status, tr("Status"), clientWidth - 450);
    // The length and the tree root are the rows' own, not the user's to read.
    list->InsertStoredColumn();
    list->InsertStoredColumn();
    list->InitCheckHeader();
    list->hide();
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
    row = list->InsertItem(row, path);
    list->SetItemText(row, TaskColumn::StartTime,
                      QString::fromStdString(timeTextFromSeconds(probe.startSeconds)));
    list->SetItemText(row, TaskColumn::EndTime,
                      QString::fromStdString(timeTextFromSeconds(probe.durationSeconds)));
    setOutputFormat(row, format);
    setStatus(row, TaskState::Ready);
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
    list->SetItemToolTip(row, TaskColumn::OutputFormat, format);
}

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
    list->SetItemToolTip(row, TaskColumn::Status, QString());
}

void TaskList::setPaused(int row) {
    list->SetItemText(row, TaskColumn::Status, tr("Paused"));
    list->SetItemToolTip(row, TaskColumn::Status, QString());
}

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
    return {path(row), startText(row), endText(row), lengthSeconds(row)};
}

void TaskList::setClipRange(int row, const QString& begin, const QString& end) {
    list->SetItemText(row, TaskColumn::StartTime, begin);
    list->SetItemText(row, TaskColumn::EndTime, end);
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

bool TaskList::removeSelected() {
    const int row = firstSelected();
    if (row < 0)
        return false;
    list->DeleteItem(row);
    list->viewport()->repaint();
    const int rows = count();
    if (rows == 0)
        list->hide();
    else
        focusRow(std::min(row, rows - 1));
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
    return QObject::eventFilter(watched, event);
}

// Status takes what the other columns leave, so it gives way to the vertical scroll bar of a
// long list instead of bringing up a sideways bar that covers a row.
void TaskList::fitStatusColumn() {
    int others = 0;
    for (int column = TaskColumn::SourceFile; column < TaskColumn::Status; ++column)
        others += list->GetColumnWidth(column);
    const int width = list->viewport()->width() - others;
    if (width > 0)
        list->SetColumnWidth(TaskColumn::Status, width);
}
