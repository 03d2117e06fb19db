// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The skin's icon set: simple line icons designed on an 18 x 18 grid and scaled into any
// square, so every button uses the same stroke weight and corner style.
class LineIcons {
  public:
    enum Icon {
        Add,
        Remove,
        Clip,
        Clear,
        FileInfo,
        Settings,
        Help,
        Browse,
        OpenFolder,
        Convert,
        Merge,
        About,
        Minimize,
        Close,
        Play,
        Pause,
        Stop,
        Volume,
        Note,
        Waveform,
        Drop,
        Tree,
    };

    // Draws icon into box (a square) in colour; background is the colour behind the
    // icon, used where a shape is knocked out of a filled area. stroke is the line width
    // in pixels; 0 picks one that suits the size.
    static void draw(QPainter& p, Icon icon, const QRectF& box, const QColor& colour,
                     const QColor& background, qreal stroke = 0);
};
