// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusRing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>

namespace {

// The region less a band of `width` pixels along its edge.
QRegion shrunk(const QRegion& region, int width) {
    // A pixel stays only if the pixels `width` away to its left, right, top and bottom are in the
    // region too. A 10 by 10 square with width 2 leaves the middle 6 by 6; a 4 by 4 one leaves
    // nothing.
    QRegion inner = region;
    for (const QPoint step :
         {QPoint(width, 0), QPoint(-width, 0), QPoint(0, width), QPoint(0, -width)})
        inner &= region.translated(step);
    return inner;
}

void strokeInside(QPainter& painter, const QRegion& region, const QColor& colour, int width) {
    if (region.isEmpty())
        return;
    QPainterPath outline;
    outline.addRegion(region);
    painter.save();
    // Cuts off the outer half of the pen, which is drawn 2 * width wide, so `width` pixels remain.
    painter.setClipRegion(region);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // Half of a centred pen lies inside the region.
    painter.setPen(QPen(colour, 2 * width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The path is built from the region's rectangles; simplified() merges them so that their
    // shared edges are not stroked.
    painter.drawPath(outline.simplified());
    painter.restore();
}

} // namespace

bool focusRingShownFor(Qt::FocusReason reason, bool shownBefore) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // Returning to the window or closing a popup keeps the earlier answer.
        return shownBefore;
    default:
        return false;
    }
}

void drawFocusRing(QPainter& painter, const QRegion& shape, const QPalette& palette) {
    strokeInside(painter, shape, palette.color(QPalette::Active, QPalette::Highlight), 2);
    // Starts where the first ring ends: pixels 0 and 1 from the edge are highlight, pixel 2 the
    // light line.
    strokeInside(painter, shrunk(shape, 2),
                 palette.color(QPalette::Active, QPalette::HighlightedText), 1);
}
