// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMemDC.h"

#include <QPaintDevice>

CMemDC::CMemDC(QPainter* target, const QRect& rect) : target(target), rect(rect) {
    const qreal ratio = target->device() ? target->device()->devicePixelRatioF() : 1.0;
    // A pixmap needs at least one pixel to be painted on; an empty rectangle copies nothing.
    const QSize size = rect.size().expandedTo(QSize(1, 1));
    bitmap = QPixmap(size * ratio);
    bitmap.setDevicePixelRatio(ratio);
    begin(&bitmap);
    setFont(target->font());
    setPen(target->pen());
    setBrush(target->brush());
    setBackground(target->background());
    setRenderHints(target->renderHints());
    translate(-rect.topLeft());
    fillRect(rect, target->background());
}

CMemDC::~CMemDC() {
    end();
    if (rect.isEmpty())
        return;
    target->save();
    target->setCompositionMode(QPainter::CompositionMode_Source);
    target->drawPixmap(rect.topLeft(), bitmap);
    target->restore();
}
