// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckListModel.h"

#include <algorithm>

// Keeps the rows in a vector and tells attached views of changes through Qt's begin/end calls and
// dataChanged. Edits arriving through setData end in the same setChecked and setText that direct
// callers use. Each operation that adds, removes or re-marks rows also adjusts uncheckedCount,
// which must equal the number of rows whose checked is false. checkStatesChanged goes out only
// after rows and count agree, so a listener can read allChecked() at once.
CheckListModel::CheckListModel(QObject* parent) : QAbstractTableModel(parent) {}

int CheckListModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int CheckListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titles.size());
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !validRow(index.row()))
        return {};
    const Row& row = rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        // A row holds texts only up to the last column written, so a shown column past that reads
        // as empty.
        return index.column() < row.texts.size() ? row.texts[index.column()] : QString();
    case Qt::ToolTipRole:
        if (index.column() < row.tips.size() && !row.tips[index.column()].isEmpty())
            return row.tips[index.column()];
        // The item text, whole, for a path cut to the column's width.
        if (index.column() == 0 && !row.texts.isEmpty())
            return row.texts[0];
        return {};
    case Qt::AccessibleDescriptionRole:
        return row.description.isEmpty() ? QVariant() : QVariant(row.description);
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return row.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool CheckListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid())
        return false;
    // Only Qt::Checked ticks the row; a partially checked value counts as unchecked.
    if (role == Qt::CheckStateRole && index.column() == 0)
        return setChecked(index.row(), value.toInt() == Qt::Checked);
    if (role == Qt::EditRole)
        return setText(index.row(), index.column(), value.toString());
    return false;
}

QVariant CheckListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < titles.size())
        return titles[section];
    // Row headers and other roles take the base class's answer, which numbers rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

int CheckListModel::insertColumn(int column, const QString& title) {
    column = std::clamp(column, 0, static_cast<int>(titles.size()));
    beginInsertColumns(QModelIndex(), column, column);
    titles.insert(column, title);
    for (Row& row : rows) {
        // A row with fewer texts than the insert position stays short. With one text, inserting at
        // 1 appends an empty text, while inserting at 3 changes nothing.
        if (column <= row.texts.size())
            row.texts.insert(column, QString());
    }
    endInsertColumns();
    return column;
}

int CheckListModel::addStoredColumn() {
    // Stored columns are numbered after the shown ones: with 3 titles the first call returns 3 and
    // the next 4. Inserting a shown column later shifts these positions, so add the shown columns
    // first.
    return static_cast<int>(titles.size()) + storedColumns++;
}

int CheckListModel::insertRow(int row, const QString& text) {
    // With 5 rows, 9 becomes 5 (append) and -1 becomes 0.
    row = std::clamp(row, 0, static_cast<int>(rows.size()));
    beginInsertRows(QModelIndex(), row, row);
    rows.insert(rows.begin() + row, Row{QStringList{text}, {}, false, {}});
    ++uncheckedCount;
    endInsertRows();
    emit checkStatesChanged();
    return row;
}

bool CheckListModel::removeRowAt(int row) {
    if (!validRow(row))
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    // The check state must be read before the erase destroys the row.
    if (!rows[row].checked)
        --uncheckedCount;
    rows.erase(rows.begin() + row);
    endRemoveRows();
    emit checkStatesChanged();
    return true;
}

void CheckListModel::clear() {
    beginResetModel();
    rows.clear();
    // With no rows the count is zero, so allChecked() is true for an empty list.
    uncheckedCount = 0;
    endResetModel();
    emit checkStatesChanged();
}

QString CheckListModel::text(int row, int column) const {
    if (!validRow(row) || column < 0 || column >= rows[row].texts.size())
        return {};
    return rows[row].texts[column];
}

bool CheckListModel::setText(int row, int column, const QString& text) {
    if (!validRow(row) || column < 0 || column >= titles.size() + storedColumns)
        return false;
    QStringList& texts = rows[row].texts;
    while (texts.size() <= column)
        texts.append(QString());
    if (texts[column] != text) {
        texts[column] = text;
        // Stored columns lie beyond columnCount(), so they have no model index to announce and the
        // view needs no repaint.
        if (column < titles.size()) {
            const QModelIndex cell = index(row, column);
            emit dataChanged(cell, cell, {Qt::DisplayRole});
        }
    }
    return true;
}

bool CheckListModel::setToolTip(int row, int column, const QString& tip) {
    if (!validRow(row) || column < 0 || column >= titles.size())
        return false;
    QStringList& tips = rows[row].tips;
    // Clearing a tip that was never set succeeds without growing the list.
    if (tip.isEmpty() && column >= tips.size())
        return true;
    while (tips.size() <= column)
        tips.append(QString());
    tips[column] = tip;
    return true;
}

bool CheckListModel::setDescription(int row, const QString& description) {
    if (!validRow(row))
        return false;
    rows[row].description = description;
    return true;
}

bool CheckListModel::isChecked(int row) const {
    return validRow(row) && rows[row].checked;
}

bool CheckListModel::setChecked(int row, bool checked) {
    if (!validRow(row))
        return false;
    if (rows[row].checked != checked) {
        rows[row].checked = checked;
        // The count moves only on a real change; repeating the same state would otherwise make it
        // drift.
        uncheckedCount += checked ? -1 : 1;
        const QModelIndex cell = index(row, 0);
        emit dataChanged(cell, cell, {Qt::CheckStateRole});
    }
    emit checkStatesChanged();
    return true;
}

void CheckListModel::setAllChecked(bool checked) {
    // An empty list has no first or last cell to form the changed range.
    if (!rows.empty()) {
        for (Row& row : rows)
            row.checked = checked;
        uncheckedCount = checked ? 0 : static_cast<int>(rows.size());
        // One signal spans the whole check column instead of one per row.
        emit dataChanged(index(0, 0), index(static_cast<int>(rows.size()) - 1, 0),
                         {Qt::CheckStateRole});
    }
    emit checkStatesChanged();
}
