// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Outline shared by Browse and OpenFolder, which draw their sign inside it. The quadTo calls round
// the corners by 1.5 units, and the slanted line from (7, 3) to (8.6, 5) forms the tab.
QPainterPath folderPath() {
    QPainterPath f;
    f.moveTo(2, 4.5);
    f.quadTo(2, 3, 3.5, 3);
    f.lineTo(7, 3);
    f.lineTo(8.6, 5);
    f.lineTo(14.5, 5);
    f.quadTo(16, 5, 16, 6.5);
    f.lineTo(16, 14);
    f.quadTo(16, 15.5, 14.5, 15.5);
    f.lineTo(3.5, 15.5);
    f.quadTo(2, 15.5, 2, 14);
    f.closeSubpath();
    return f;
}

// Arrow head at tip pointing along angle (radians, y down), in grid units.
QPainterPath arrowHead(QPointF tip, qreal angle, qreal size) {
    QPainterPath a;
    // Each barb is turned 0.55 radians, about 31 degrees, away from the shaft. With tip (16, 9),
    // angle 0 and size 3.6 the barbs end near (12.9, 10.9) and (12.9, 7.1). The path passes
    // through the tip and stays open, so the round join shapes the point.
    const qreal spread = 0.55;
    a.moveTo(tip.x() - size * std::cos(angle - spread), tip.y() - size * std::sin(angle - spread));
    a.lineTo(tip);
    a.lineTo(tip.x() - size * std::cos(angle + spread), tip.y() - size * std::sin(angle + spread));
    return a;
}

} // namespace

// All icons are drawn in a grid of 18 by 18 units that is moved and scaled onto the box. The scale
// comes from the width alone, so the box should be square, and the width must be above zero
// because the pen width is divided by the scale.
void LineIcons::draw(QPainter& p, Icon icon, const QRectF& box, const QColor& colour,
                     const QColor& background, qreal stroke) {
    const qreal scale = box.width() / 18.0;
    // A stroke of 0 or less asks for the default, a ninth of the width but at least 1.6, so small
    // icons stay readable: a box 36 wide gets 4, one 12 wide gets 1.6 instead of 1.33.
    if (stroke <= 0)
        stroke = std::max(1.6, box.width() / 9.0);
    // The cases change pen, brush and transform freely; this save and the restore at the end keep
    // that from the caller.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(scale, scale);
    // The stroke is given in the caller's units, but the painter is already scaled, so it is
    // divided back. For a box 36 wide the scale is 2 and a stroke of 4 becomes a pen of 2 grid
    // units.
    QPen pen(colour, stroke / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    switch (icon) {
    case Add:
        p.drawEllipse(QPointF(9, 9), 7.5, 7.5);
        p.drawLine(QPointF(9, 5.5), QPointF(9, 12.5));
        p.drawLine(QPointF(5.5, 9), QPointF(12.5, 9));
        break;
    case Remove:
        p.drawEllipse(QPointF(9, 9), 7.5, 7.5);
        p.drawLine(QPointF(5.5, 9), QPointF(12.5, 9));
        break;
    case Clip:
        p.drawEllipse(QPointF(4.8, 13.4), 2.6, 2.6);
        p.drawEllipse(QPointF(13.2, 13.4), 2.6, 2.6);
        p.drawLine(QPointF(6.6, 11.4), QPointF(13.5, 1.8));
        p.drawLine(QPointF(11.4, 11.4), QPointF(4.5, 1.8));
        break;
    case Clear: {
        p.drawLine(QPointF(2.5, 4.5), QPointF(15.5, 4.5));
        QPainterPath handle;
        handle.moveTo(6.5, 4.5);
        handle.lineTo(6.5, 2.2);
        handle.lineTo(11.5, 2.2);
        handle.lineTo(11.5, 4.5);
        p.drawPath(handle);
        QPainterPath body;
        body.moveTo(4.2, 4.5);
        body.lineTo(5.2, 15.8);
        body.lineTo(12.8, 15.8);
        body.lineTo(13.8, 4.5);
        p.drawPath(body);
        p.drawLine(QPointF(7.5, 8), QPointF(7.5, 12.8));
        p.drawLine(QPointF(10.5, 8), QPointF(10.5, 12.8));
        break;
    }
    case FileInfo: {
        QPainterPath doc;
        doc.moveTo(3.5, 2.5);
        doc.quadTo(3.5, 1.5, 4.5, 1.5);
        doc.lineTo(10.5, 1.5);
        doc.lineTo(14.5, 5.5);
        doc.lineTo(14.5, 15.5);
        doc.quadTo(14.5, 16.5, 13.5, 16.5);
        doc.lineTo(4.5, 16.5);
        doc.quadTo(3.5, 16.5, 3.5, 15.5);
        doc.closeSubpath();
        p.drawPath(doc);
        QPainterPath fold;
        fold.moveTo(10.5, 1.5);
        fold.lineTo(10.5, 5.5);
        fold.lineTo(14.5, 5.5);
        p.drawPath(fold);
        p.drawLine(QPointF(6.5, 9.5), QPointF(11.5, 9.5));
        p.drawLine(QPointF(6.5, 13), QPointF(11.5, 13));
        break;
    }
    case Settings: {
        const qreal ys[3] = {4, 9, 14};
        const qreal xs[3] = {11.5, 6, 10};
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(2, ys[i]), QPointF(16, ys[i]));
        }
        // The knobs are filled with the background colour to hide the line running beneath them,
        // which is why all the lines are drawn first.
        p.setBrush(background);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(xs[i], ys[i]), 2.1, 2.1);
        break;
    }
    case Help: {
        p.drawEllipse(QPointF(9, 9), 7.5, 7.5);
        QPainterPath q;
        q.moveTo(6.6, 7.1);
        q.cubicTo(6.6, 4.2, 11.4, 4.2, 11.4, 7.0);
        q.cubicTo(11.4, 8.8, 9.0, 9.0, 9.0, 10.8);
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The dot is filled without an outline, and its radius follows the stroke. At 0.62 of the
        // pen width it is a little wider than the line above it.
        p.drawEllipse(QPointF(9, 13.3), stroke / scale * 0.62, stroke / scale * 0.62);
        break;
    }
    case Browse:
        p.drawPath(folderPath());
        p.drawLine(QPointF(9, 7.8), QPointF(9, 12.8));
        p.drawLine(QPointF(6.5, 10.3), QPointF(11.5, 10.3));
        break;
    case OpenFolder: {
        p.drawPath(folderPath());
        p.drawLine(QPointF(6.8, 12.6), QPointF(11.4, 8));
        // With y pointing down, a negative angle points up; -45 degrees matches the shaft, which
        // rises as far as it moves right.
        p.drawPath(arrowHead(QPointF(11.6, 7.8), -M_PI / 4, 3.4));
        break;
    }
    case Convert: {
        const QRectF r(3, 3, 12, 12);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arcs cover 20 to 160 and 200 to 340 degrees, leaving gaps of 40 degrees at the left
        // and right for the heads.
        p.drawArc(r, 20 * 16, 140 * 16);
        p.drawArc(r, 200 * 16, 140 * 16);
        // Heads at the leading ends of the two arcs (counter-clockwise on screen).
        const auto at = [](qreal deg) {
            // Centre 9 and radius 6 repeat the rectangle r and must change with it. The sine is
            // subtracted because y points down.
            const qreal a = deg * M_PI / 180;
            return QPointF(9 + 6 * std::cos(a), 9 - 6 * std::sin(a));
        };
        const qreal e1 = 160 * M_PI / 180, e2 = 340 * M_PI / 180;
        // The direction is the derivative of at() for a growing angle, (-sin, -cos) on screen. At
        // 160 degrees that points down and slightly left, at 340 degrees up and slightly right, so
        // each head continues its arc.
        p.drawPath(arrowHead(at(160), std::atan2(-std::cos(e1), -std::sin(e1)), 4.4));
        p.drawPath(arrowHead(at(340), std::atan2(-std::cos(e2), -std::sin(e2)), 4.4));
        break;
    }
    case Merge: {
        QPainterPath m;
        m.moveTo(2, 3.5);
        m.cubicTo(6.5, 3.5, 6.5, 9, 10, 9);
        m.moveTo(2, 14.5);
        m.cubicTo(6.5, 14.5, 6.5, 9, 10, 9);
        // The stem starts one unit before the point (10, 9) where the two curves meet, so the
        // joint has no gap.
        m.moveTo(9, 9);
        m.lineTo(15.5, 9);
        p.drawPath(m);
        p.drawPath(arrowHead(QPointF(16, 9), 0, 3.6));
        break;
    }
    case About:
        p.drawLine(QPointF(9, 8), QPointF(9, 13.5));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(9, 4.8), stroke / scale * 0.7, stroke / scale * 0.7);
        break;
    case Minimize:
        p.drawLine(QPointF(4.5, 9), QPointF(13.5, 9));
        break;
    case Close:
        p.drawLine(QPointF(5, 5), QPointF(13, 13));
        p.drawLine(QPointF(13, 5), QPointF(5, 13));
        break;
    case Play: {
        QPainterPath t;
        t.moveTo(6, 3.8);
        t.lineTo(14.6, 9);
        t.lineTo(6, 14.2);
        t.closeSubpath();
        // A fixed thin pen in grid units replaces the stroke here; it only rounds the corners of
        // the filled triangle, so the shape does not grow with the stroke.
        p.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(colour);
        p.drawPath(t);
        break;
    }
    case Pause:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(4.8, 4, 3, 10), 0.8, 0.8);
        p.drawRoundedRect(QRectF(10.2, 4, 3, 10), 0.8, 0.8);
        break;
    case Stop:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(5, 5, 8, 8), 1.2, 1.2);
        break;
    case Volume: {
        QPainterPath s;
        s.moveTo(2.5, 7);
        s.lineTo(5.5, 7);
        s.lineTo(9.5, 3.5);
        s.lineTo(9.5, 14.5);
        s.lineTo(5.5, 11);
        s.lineTo(2.5, 11);
        s.closeSubpath();
        p.setBrush(colour);
        p.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(s);
        // The body used a thin pen and a fill, so the common pen and an empty brush are put back
        // before the waves. Both arcs run from -50 to +50 degrees, centred on the right-hand side.
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(8.5, 5.5, 7, 7), -50 * 16, 100 * 16);
        p.drawArc(QRectF(6.5, 2.5, 11, 13), -50 * 16, 100 * 16);
        break;
    }
    case Note: {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // Each note head is drawn around its own origin, so the rotation tilts it in place, right
        // end up. The inner restore returns to the plain grid for the next head and the stems.
        p.save();
        p.translate(6.2, 13.6);
        p.rotate(-20);
        p.drawEllipse(QPointF(0, 0), 2.9, 2.1);
        p.restore();
        p.save();
        p.translate(13.2, 11.8);
        p.rotate(-20);
        p.drawEllipse(QPointF(0, 0), 2.9, 2.1);
        p.restore();
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath n;
        // One open line goes up the first stem, along the slanted beam and down the second stem.
        n.moveTo(8.6, 13.2);
        n.lineTo(8.6, 3.6);
        n.lineTo(15.6, 2);
        n.lineTo(15.6, 11.4);
        p.drawPath(n);
        break;
    }
    case Waveform: {
        const qreal heights[7] = {4, 8, 12, 7, 10, 5, 3};
        for (int i = 0; i < 7; ++i) {
            const qreal x = 3 + i * 2;
            // Bars stand 2 units apart from x = 3 to 15 and are centred on y = 9; the third, of
            // height 12, runs from 3 to 15 at x = 7.
            p.drawLine(QPointF(x, 9 - heights[i] / 2), QPointF(x, 9 + heights[i] / 2));
        }
        break;
    }
    case Drop: {
        p.drawLine(QPointF(9, 2), QPointF(9, 11));
        p.drawPath(arrowHead(QPointF(9, 11.5), M_PI / 2, 4));
        QPainterPath tray;
        tray.moveTo(2.5, 11);
        tray.lineTo(2.5, 15.5);
        tray.lineTo(15.5, 15.5);
        tray.lineTo(15.5, 11);
        p.drawPath(tray);
        break;
    }
    case Tree:
        // A folder above two branches: outputs laid out as a tree.
        p.drawRoundedRect(QRectF(2, 2, 7, 4.5), 1, 1);
        // The trunk leaves the folder's lower edge at 2 + 4.5 = 6.5. The branches at y = 10 and 14
        // end on the left edges of the two boxes, at half their height: 8.2 + 1.8 and 12.2 + 1.8.
        p.drawLine(QPointF(5, 6.5), QPointF(5, 14));
        p.drawLine(QPointF(5, 10), QPointF(9.5, 10));
        p.drawLine(QPointF(5, 14), QPointF(9.5, 14));
        p.drawRoundedRect(QRectF(9.5, 8.2, 6.5, 3.6), 1, 1);
        p.drawRoundedRect(QRectF(9.5, 12.2, 6.5, 3.6), 1, 1);
        break;
    }
    // Pairs with the save at the top. The cases leave by break and not by return, and a new one
    // must do the same to get here.
    p.restore();
}
