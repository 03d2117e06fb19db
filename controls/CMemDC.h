// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRect>

// Off-screen drawing surface: a painter on a pixmap that covers `rect` of the target in
// the target's own coordinates, filled with the target's background at creation. When it
// is destroyed the pixmap reaches the target in one straight copy, so a repaint never
// shows half-drawn states.
class CMemDC : public QPainter {
  public:
    CMemDC(QPainter* target, const QRect& rect);
    ~CMemDC();

    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

  private:
    QPainter* target;
    QRect rect;
    QPixmap bitmap;
};
