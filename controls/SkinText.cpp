// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinText.h"

#include <QColor>
#include <QPainter>
#include <QString>

// Makes the skin's font, sized in pixels so that it does not vary with the screen's DPI, and draws
// single texts in a given font and colour.
QFont skinFont(int pixelSize, QFont::Weight weight) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void drawSkinText(QPainter& painter, const QRect& box, int flags, const QString& text,
                  const QFont& font, const QColor& colour) {
    // Keeps the font, pen and hint set here from leaking into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, flags, text);
    painter.restore();
}
