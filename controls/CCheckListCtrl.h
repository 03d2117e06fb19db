// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CCheckHeadCtrl.h"

#include <QColor>
#include <QList>
#include <QTableView>

class CheckListModel;

// Report-style list with a check box in front of every row and a check-all box in the
// first column header: clicking that header checks or unchecks every row, and the box
// shows checked exactly when no row is unchecked. Rows are addressed by index; columns by
// their position. Besides QTableView's own signals it reports listClicked() after a left
// click anywhere on the list and listRightClicked(globalPos) for the context menu.
class CCheckListCtrl : public QTableView {
    Q_OBJECT

  public:
    static constexpr int kHeaderBitmap = 292;
    static constexpr int kHeaderUnchecked = 1;
    static constexpr int kHeaderChecked = 2;

    explicit CCheckListCtrl(int controlId = 0, QWidget* parent = nullptr);
    ~CCheckListCtrl() override;

    // Sets up the header box (unchecked) once; later calls change nothing.
    bool InitCheckHeader(int headerBitmapId = kHeaderBitmap);
    bool IsHeaderInitialised() const { return initialised; }
    // 1 unchecked, 2 checked; 0 before InitCheckHeader.
    int GetHeaderImage() const;

    int InsertColumn(int column, const QString& title, int width);
    // A column of texts the rows keep and nobody sees, after every shown column.
    int InsertStoredColumn();
    int GetColumnCount() const;
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    // Width of the list's client area, without its frame.
    int GetClientWidth() const;

    // Inserts an unchecked row (at the end when row is past it) and returns its index.
    int InsertItem(int row, const QString& text);
    bool DeleteItem(int row);
    void DeleteAllItems();
    int GetItemCount() const;
    QString GetItemText(int row, int column) const;
    bool SetItemText(int row, int column, const QString& text);
    // The text shown when the pointer rests on a cell; without one, a first-column cell shows
    // its whole text.
    bool SetItemToolTip(int row, int column, const QString& tip);
    QString GetItemToolTip(int row, int column) const;
    // What a screen reader says of the row besides its texts; empty for nothing.
    bool SetItemDescription(int row, const QString& description);
    bool GetCheck(int row) const;
    bool SetCheck(int row, bool checked);
    void SetAllChecks(bool checked);

    // Selection, rows in increasing order; -1 when there is none (further).
    int GetFirstSelectedItem() const;
    int GetNextSelectedItem(int row) const;
    QList<int> GetSelectedItems() const;
    int GetSelectedCount() const;
    bool IsItemSelected(int row) const;
    void SetItemSelected(int row, bool selected);
    // Makes `row` the current (focused) row without changing the selection.
    void SetFocusedItem(int row);
    int GetFocusedItem() const;

    void SetBkColor(const QColor& colour);
    QColor GetBkColor() const;

    CCheckHeadCtrl* GetHeaderCtrl() const { return header; }

  signals:
    void listClicked();
    void listRightClicked(const QPoint& globalPos);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void headerItemClicked(int section);
    void rowChanged();

    bool initialised = false;
    CheckListModel* rows;
    CCheckHeadCtrl* header;
};
