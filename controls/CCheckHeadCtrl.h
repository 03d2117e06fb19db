// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHeaderView>
#include <QList>
#include <QPixmap>
#include <QStyleOptionHeader>

// Column header that can show one picture of its image list at the left of a section,
// the way the check-box list shows its check-all box in the first column.
class CCheckHeadCtrl : public QHeaderView {
    Q_OBJECT

  public:
    explicit CCheckHeadCtrl(QWidget* parent = nullptr);

    void SetImageList(const QList<QPixmap>& images);
    // Shows image `image` of the list on `section`; a negative image shows none.
    void SetItemImage(int section, int image);
    // The image shown on `section`, or -1 when it shows none.
    int GetItemImage(int section) const;

  protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

  private:
    QList<QPixmap> imageList;
    QList<int> itemImages;
};
