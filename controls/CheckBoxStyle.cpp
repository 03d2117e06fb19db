// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckBoxStyle.h"

#include "CCheckListCtrl.h"

#include <QPainter>
#include <QStyleOption>

namespace {
// The rows' boxes are the header's pictures, so they take the header's indices.
constexpr int kUnchecked = CCheckListCtrl::kHeaderUnchecked;
// The values come from CCheckListCtrl, so a change to its header picture order moves the row boxes
// with it.
constexpr int kChecked = CCheckListCtrl::kHeaderChecked;
} // namespace

CheckBoxStyle::CheckBoxStyle(const QList<QPixmap>& images) : images(images) {}

void CheckBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    const int image = option->state & State_On ? kChecked : kUnchecked;
    // The size test keeps images[image] in range: with a list too short for the wanted picture,
    // the base style draws the box instead.
    if (element != PE_IndicatorItemViewItemCheck || image >= images.size()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QPixmap& box = images[image];
    // The size is in logical pixels, so a picture 40 pixels wide with a device pixel ratio of 2
    // counts as 20.
    const QSize size = box.deviceIndependentSize().toSize();
    const QRect& cell = option->rect;
    // Centres the box: 14 pixels in a cell 20 wide start 3 in; a larger picture overhangs.
    painter->drawPixmap(QPoint(cell.x() + (cell.width() - size.width()) / 2,
                               cell.y() + (cell.height() - size.height()) / 2),
                        box);
}

int CheckBoxStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    // Both states report the checked picture's size, so the space for the box does not change when
    // it is ticked.
    if ((metric == PM_IndicatorWidth || metric == PM_IndicatorHeight) && images.size() > kChecked)
        return metric == PM_IndicatorWidth ? images[kChecked].width() : images[kChecked].height();
    return QProxyStyle::pixelMetric(metric, option, widget);
}
