// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineIcons.h"

#include <QImage>
#include <QPainterPath>
#include <QString>

#include <map>

// Draws every picture of the skin. Backgrounds come first; button pictures are painted
// over the part of the background they cover, so their anti-aliased edges blend into it,
// and everything outside a button's outline is then set to pure white for its shape.
class SkinArt {
  public:
    SkinArt();

    // Every picture by its resource id.
    const std::map<int, QImage>& pictures() const { return images; }

  private:
    enum class Look { Normal, Hover, Disabled };
    enum class Kind { Tool, Accent, Title, Round };

    struct Face {
        Kind kind;
        LineIcons::Icon icon;
        bool captioned; // the window paints a caption beside the icon
        bool closeButton = false;
    };

    QImage mainBackground() const;
    QImage clipBackground() const;
    QImage buttonPicture(const QImage& backdrop, const Face& face, Look look,
                         bool keepOutside = false) const;
    QImage sliderChannel(QSize size, bool marked) const;
    QImage thumb(bool dragging) const;
    QImage headerBoxes() const;
    QImage volumeIcon() const;
    QImage handCursor() const;
    QImage programIcon(int size) const;
    QImage aboutBanner() const;

    static QPainterPath outline(Kind kind, QSizeF size);
    static QImage crop(const QImage& image, const QRect& r);
    static QImage flat(QSize size, const QColor& colour);
    static QImage cutToShape(const QImage& face, const QPainterPath& shape);

    void addMainButton(int id, const Face& face, int hoverId, int normalId, int disabledId);

    QImage backdrop; // background 290, which the main window's buttons are cut from
    std::map<int, QImage> images;
};
