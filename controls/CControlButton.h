// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QRegion>
#include <QTimer>

#include <optional>

// Push button drawn only from skin pictures: the normal image, the hover image while the
// pointer rests on it, and the pressed image laid over either while it is held down; a
// focus ring along its shape while it has the keyboard focus, and Space or Enter press it.
// Optionally the window is cut to the non-white pixels of a picture (SetShape). Clicks
// reach the owner as the ordinary QAbstractButton::clicked signal. A command button's
// caption (its text) is painted over its pictures, beside the icon they carry, so it speaks
// the user's language.
class CControlButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit CControlButton(int controlId = 0, QWidget* parent = nullptr);
    ~CControlButton() override;

    // Replaces the three images; does not repaint (the next repaint shows them).
    void SetImages(int hoverId, int normalId, int pressedId);
    // Cuts the window to the non-white pixels of the picture; an all-white picture makes
    // the button invisible and unclickable, a missing picture leaves the full rectangle.
    void SetShape(int id);

    enum class CaptionStyle { Tool, Accent };
    // The caption painted beside the pictures' icon: dark on the light tool faces, white on the
    // accent faces of the run commands. It is the button's text, which screen readers read.
    void SetCaption(const QString& caption, CaptionStyle style);
    // Where the caption is painted now and in which font: the skin's, made smaller where a
    // long translation would not fit, and cut with "…" only below the smallest size.
    QRect captionRect() const;
    QFont captionFont() const;

    int hoverImageId() const { return hoverId; }
    int normalImageId() const { return normalId; }
    int pressedImageId() const { return pressedId; }
    int shapeId() const { return shape; }
    // The id of the image drawn now under any pressed overlay: hover while hovering.
    int shownImageId() const { return hovering ? hoverId : normalId; }
    bool isHovering() const { return hovering; }
    bool isTracking() const { return tracking; }
    // The focus ring shows (the button has the focus and it came from the keyboard).
    bool showsFocusRing() const { return hasFocus() && keyboardFocus; }

    QSize sizeHint() const override;

    // Union of the one-pixel-high runs of pixels that are not pure white (red, green and
    // blue all 255); empty when every pixel is white.
    static QRegion regionFromImage(const QImage& image);
    // The region of a skin picture, or nothing when the id names no picture.
    static std::optional<QRegion> regionFromBitmap(int id);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void requestHover();
    void hoverNotification();

    void paintCaption(QPainter& painter) const;

    CaptionStyle captionStyle = CaptionStyle::Tool;
    QPixmap normalImage;
    QPixmap pressedImage;
    QPixmap hoverImage;
    bool hovering = false;
    bool tracking = false;
    bool keyboardFocus = false;
    QTimer hoverTimer;
    int hoverId = 0;
    int normalId = 0;
    int pressedId = 0;
    int shape = 0;
};
