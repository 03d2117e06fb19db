// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPixmap>
#include <QProxyStyle>

// The style of the check-box list: its rows' check boxes are drawn from the same pictures
// as the header's check-all box, so the list has one look. Everything else is the
// application style's.
class CheckBoxStyle : public QProxyStyle {
    Q_OBJECT

  public:
    // images[1] is the empty box, images[2] the checked box, as in the header's list.
    explicit CheckBoxStyle(const QList<QPixmap>& images);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

  private:
    QList<QPixmap> images;
};
