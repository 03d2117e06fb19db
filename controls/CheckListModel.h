// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// Rows of the check-box list: one text per column and a check state per row. It keeps a
// count of unchecked rows so "is every row checked" costs nothing, however long the list.
class CheckListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit CheckListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int insertColumn(int column, const QString& title);
    // A column whose texts the rows keep but the view (and so a screen reader) never shows,
    // after every shown column; returns its index.
    int addStoredColumn();
    int insertRow(int row, const QString& text);
    bool removeRowAt(int row);
    void clear();

    QString text(int row, int column) const;
    bool setText(int row, int column, const QString& text);
    // A cell's tooltip; without one, the first column's shows its whole text.
    bool setToolTip(int row, int column, const QString& tip);
    // What a screen reader says of the row besides its texts, at every cell of it.
    bool setDescription(int row, const QString& description);
    bool isChecked(int row) const;
    bool setChecked(int row, bool checked);
    void setAllChecked(bool checked);
    bool allChecked() const { return uncheckedCount == 0; }

  signals:
    // Any change of which rows exist or of their check states.
    void checkStatesChanged();

  private:
    struct Row {
        QStringList texts;
        QStringList tips; // grown only when a cell gets a tooltip
        bool checked = false;
        QString description;
    };

    bool validRow(int row) const { return row >= 0 && row < static_cast<int>(rows.size()); }

    QStringList titles;
    int storedColumns = 0;
    std::vector<Row> rows;
    int uncheckedCount = 0;
};
