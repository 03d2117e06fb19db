// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The skin's texts drawn at run time over the background pictures (which carry none), so
// they speak the user's language: captions beside controls, the title band's subtitle,
// the empty list's invitation and the clip dialog's box titles.

#include <QFont>
#include <QRect>

class QColor;
class QPainter;
class QString;

// The skin's face at a size in pixels.
QFont skinFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// `text` in `font` and `colour` inside `box`, aligned by `flags`.
void drawSkinText(QPainter& painter, const QRect& box, int flags, const QString& text,
                  const QFont& font, const QColor& colour);
