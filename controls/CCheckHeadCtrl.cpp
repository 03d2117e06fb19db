// SPDX-License-Identifier: GPL-3.0-or-later
#include "CCheckHeadCtrl.h"

#include <QIcon>

// Draws an optional picture in front of a header section's title, by keeping one image index per
// section, with -1 for none, and handing the matching picture to the style as the section's icon.
CCheckHeadCtrl::CCheckHeadCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CCheckHeadCtrl::SetImageList(const QList<QPixmap>& images) {
    imageList = images;
    viewport()->update();
}

void CCheckHeadCtrl::SetItemImage(int section, int image) {
    if (section < 0)
        return;
    // The list grows on demand, with the gap filled by -1: setting section 2 to image 1 on an
    // empty list gives -1, -1, 1.
    if (section >= itemImages.size())
        itemImages.resize(section + 1, -1);
    if (itemImages[section] == image)
        return;
    itemImages[section] = image < 0 ? -1 : image;
    updateSection(section);
}

int CCheckHeadCtrl::GetItemImage(int section) const {
    return section >= 0 && section < itemImages.size() ? itemImages[section] : -1;
}

void CCheckHeadCtrl::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    const int image = GetItemImage(logicalIndex);
    // An index beyond the image list, or a null picture, leaves the section without an icon.
    if (image >= 0 && image < imageList.size() && !imageList[image].isNull()) {
        option->icon = QIcon(imageList[image]);
        option->iconAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
}
