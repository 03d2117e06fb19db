// SPDX-License-Identifier: GPL-3.0-or-later
#include "CCheckListCtrl.h"

#include "CCheckHeadCtrl.h"
#include "CheckBoxStyle.h"
#include "CheckListModel.h"
#include "SkinImage.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>

#include <algorithm>

namespace {
// Presents a table with check boxes on its rows and a check-all box in the header of column 0.
// Text, tips and check states live in the model, selection and focus in the view's selection
// model, and the calls here mostly pass through to one of them. The header box is kept in step
// both ways: a click on it sets every row, and a change in the rows or the selection works the box
// out again. InitCheckHeader has to run before the box shows or reacts; until then the click and
// change handlers return at once.
const QColor kListBackground(241, 250, 233);
constexpr int kHeaderImageSize = 16;
const QColor kHeaderTransparent(255, 0, 255);

// Cuts the header bitmap into its 16-pixel-wide images, magenta made transparent.
QList<QPixmap> headerImages(int bitmapId) {
    QList<QPixmap> images;
    const QImage strip = skinImage(bitmapId);
    if (strip.isNull())
        return images;
    // The mask is 0 where a pixel is magenta and 1 elsewhere; as greyscale that becomes 0 and 255,
    // which serve directly as alpha values.
    const QImage mask = strip.createMaskFromColor(kHeaderTransparent.rgb(), Qt::MaskOutColor);
    QImage transparent = strip.convertToFormat(QImage::Format_ARGB32);
    transparent.setAlphaChannel(mask.convertToFormat(QImage::Format_Grayscale8));
    // Only whole images are taken: a strip 40 pixels wide gives two, at x = 0 and x = 16, and the
    // last 8 pixels are dropped. A strip lower than 16 pixels keeps its own height, so no empty
    // rows are added.
    for (int x = 0; x + kHeaderImageSize <= transparent.width(); x += kHeaderImageSize)
        images.append(QPixmap::fromImage(transparent.copy(
            x, 0, kHeaderImageSize, std::min(kHeaderImageSize, transparent.height()))));
    return images;
}
} // namespace

CCheckListCtrl::CCheckListCtrl(int controlId, QWidget* parent)
    : QTableView(parent), rows(new CheckListModel(this)), header(new CCheckHeadCtrl(this)) {
    setProperty("controlId", controlId);
    setHorizontalHeader(header);
    setModel(rows);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab moves on to the next control; the arrows move within the list.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideRight);
    // Every row has the same height, which keeps long lists cheap to lay out.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height is taken from the font in use at construction; a later font change does not alter
    // it.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    SetBkColor(kListBackground);
    // Selected rows in the skin's green rather than the desktop's accent colour.
    QPalette colours = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, QColor(58, 140, 92));
        colours.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    // The palette was copied after SetBkColor ran, so setting it here keeps the list background.
    // Copying it earlier would bring the old one back.
    setPalette(colours);

    connect(header, &QHeaderView::sectionClicked, this, &CCheckListCtrl::headerItemClicked);
    connect(rows, &CheckListModel::checkStatesChanged, this, &CCheckListCtrl::rowChanged);
    // setModel creates the selection model, so this connection has to come after it; another
    // setModel call would install a new selection model without the connection.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CCheckListCtrl::rowChanged);
}

CCheckListCtrl::~CCheckListCtrl() = default;

// Works once: later calls return true and keep the first pictures, whatever bitmap id they pass.
bool CCheckListCtrl::InitCheckHeader(int headerBitmapId) {
    if (initialised)
        return true;
    const QList<QPixmap> images = headerImages(headerBitmapId);
    header->SetImageList(images);
    header->SetItemImage(0, kHeaderUnchecked);
    // The rows' boxes take the header box's pictures, so the list has one look.
    auto* rowStyle = new CheckBoxStyle(images);
    // setStyle does not take ownership of the style, so the list becomes its parent and deletes
    // it.
    rowStyle->setParent(this);
    setStyle(rowStyle);
    initialised = true;
    return true;
}

int CCheckListCtrl::GetHeaderImage() const {
    return initialised ? header->GetItemImage(0) : 0;
}

// The new state comes from the picture shown, not from the rows. With one of three rows checked
// the box is unchecked, so a click checks all three and the next click clears them.
void CCheckListCtrl::headerItemClicked(int section) {
    if (section != 0 || !initialised)
        return;
    const int image =
        header->GetItemImage(0) == kHeaderUnchecked ? kHeaderChecked : kHeaderUnchecked;
    header->SetItemImage(0, image);
    rows->setAllChecked(image == kHeaderChecked);
}

// The box is checked exactly when no row is unchecked; an empty list counts as checked.
void CCheckListCtrl::rowChanged() {
    if (!initialised)
        return;
    header->SetItemImage(0, rows->allChecked() ? kHeaderChecked : kHeaderUnchecked);
}

int CCheckListCtrl::InsertColumn(int column, const QString& title, int width) {
    const int inserted = rows->insertColumn(column, title);
    // The width goes to the index the model returned, which need not be the one asked for.
    setColumnWidth(inserted, width);
    return inserted;
}

int CCheckListCtrl::InsertStoredColumn() {
    return rows->addStoredColumn();
}

bool CCheckListCtrl::SetItemDescription(int row, const QString& description) {
    return rows->setDescription(row, description);
}

int CCheckListCtrl::GetColumnCount() const {
    return rows->columnCount();
}

void CCheckListCtrl::SetColumnWidth(int column, int width) {
    setColumnWidth(column, width);
}

int CCheckListCtrl::GetColumnWidth(int column) const {
    return columnWidth(column);
}

// The width inside the frame, including the space taken by a visible vertical scroll bar.
int CCheckListCtrl::GetClientWidth() const {
    return contentsRect().width();
}

int CCheckListCtrl::InsertItem(int row, const QString& text) {
    return rows->insertRow(row, text);
}

bool CCheckListCtrl::DeleteItem(int row) {
    return rows->removeRowAt(row);
}

void CCheckListCtrl::DeleteAllItems() {
    rows->clear();
}

int CCheckListCtrl::GetItemCount() const {
    return rows->rowCount();
}

QString CCheckListCtrl::GetItemText(int row, int column) const {
    return rows->text(row, column);
}

bool CCheckListCtrl::SetItemText(int row, int column, const QString& text) {
    return rows->setText(row, column, text);
}

bool CCheckListCtrl::SetItemToolTip(int row, int column, const QString& tip) {
    return rows->setToolTip(row, column, tip);
}

QString CCheckListCtrl::GetItemToolTip(int row, int column) const {
    return rows->data(rows->index(row, column), Qt::ToolTipRole).toString();
}

void CCheckListCtrl::SetAllChecks(bool checked) {
    rows->setAllChecked(checked);
}

bool CCheckListCtrl::GetCheck(int row) const {
    return rows->isChecked(row);
}

bool CCheckListCtrl::SetCheck(int row, bool checked) {
    return rows->setChecked(row, checked);
}

int CCheckListCtrl::GetFirstSelectedItem() const {
    return GetNextSelectedItem(-1);
}

// Walks forward from `row`, so going through a whole selection costs one pass over it.
int CCheckListCtrl::GetNextSelectedItem(int row) const {
    const int count = GetItemCount();
    for (int next = std::max(row + 1, 0); next < count; ++next) {
        if (selectionModel()->isRowSelected(next, QModelIndex()))
            return next;
    }
    return -1;
}

QList<int> CCheckListCtrl::GetSelectedItems() const {
    QList<int> result;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        result.append(index.row());
    // selectedRows promises no order, so the rows are sorted to come out ascending.
    std::sort(result.begin(), result.end());
    return result;
}

int CCheckListCtrl::GetSelectedCount() const {
    return static_cast<int>(selectionModel()->selectedRows().size());
}

bool CCheckListCtrl::IsItemSelected(int row) const {
    return row >= 0 && row < GetItemCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

void CCheckListCtrl::SetItemSelected(int row, bool selected) {
    if (row < 0 || row >= GetItemCount())
        return;
    // Without a Clear flag the other rows keep their selection. The Rows flag covers every column,
    // which isRowSelected and selectedRows need to count the row.
    selectionModel()->select(rows->index(row, 0), (selected ? QItemSelectionModel::Select
                                                            : QItemSelectionModel::Deselect) |
                                                      QItemSelectionModel::Rows);
}

void CCheckListCtrl::SetFocusedItem(int row) {
    if (row < 0 || row >= GetItemCount())
        return;
    // NoUpdate moves the focus alone and leaves the selection as it is.
    selectionModel()->setCurrentIndex(rows->index(row, 0), QItemSelectionModel::NoUpdate);
}

int CCheckListCtrl::GetFocusedItem() const {
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Changes only the Base colour in a copy of the current palette, so the selection colours set by
// the constructor stay.
void CCheckListCtrl::SetBkColor(const QColor& colour) {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colour);
    setPalette(colours);
}

QColor CCheckListCtrl::GetBkColor() const {
    return palette().color(QPalette::Base);
}

void CCheckListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // The base class handles the release first, so listeners to listClicked see the list after the
    // click has taken effect.
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit listClicked();
}

void CCheckListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    // The position is in screen coordinates, ready for opening a menu. The keyboard's menu key
    // arrives here too, not just the right button.
    emit listRightClicked(event->globalPos());
    event->accept();
}
