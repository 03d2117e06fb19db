// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// Horizontal slider drawn from skin pictures: a channel picture (with a second, "marked"
// look for a highlighted range) filling the control, and a thumb with a transparent colour.
// Notifications: moving(id, position) during a drag whenever the position changes, and
// released(id, position) on button release and after each key; both are queued, so they
// arrive from the event loop after the input that caused them, like posted messages.
// Screen readers see a slider with its value (CBitmapSliderAccessible).
class CBitmapSlider : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kMovingNotification = 0x28D1;
    static constexpr int kReleasedNotification = 0x28D2;
    static constexpr int kThumbImage = 308;
    static constexpr int kDraggingThumbImage = 309;

    explicit CBitmapSlider(int controlId = 0, QWidget* parent = nullptr);
    ~CBitmapSlider() override;

    // Loads both channel looks and resizes the control to the first picture's size.
    bool SetChannelImages(int channelId, int markedChannelId);
    // Loads the thumb at rest and while dragged; the colour of the first picture's
    // top-left pixel is transparent in both.
    bool SetThumbImages(int thumbId = kThumbImage, int draggingThumbId = kDraggingThumbImage);

    void SetRange(int minimum, int maximum);
    void SetRangeMin(int minimum);
    void SetRangeMax(int maximum);
    int GetRangeMin() const { return minimum; }
    int GetRangeMax() const { return maximum; }
    // Stores the value clamped to the range and repaints.
    void SetPos(int value);
    int GetPos() const { return position; }
    void SetPageSize(int size) { page = size; }
    int GetPageSize() const { return page; }
    void SetMargins(int left, int right, int top, int bottom);
    int GetMarginLeft() const { return leftMargin; }
    int GetMarginRight() const { return rightMargin; }
    int GetMarginTop() const { return topMargin; }
    int GetMarginBottom() const { return bottomMargin; }
    void SetFocusFrame(bool draw);
    bool GetFocusFrame() const { return focusFrame; }
    // Marks are clamped like the position. Mode 0: the whole channel marked; 1: marked
    // from the begin mark to the end; 2: marked from the begin mark to the end mark.
    void SetMarkBegin(int value);
    void SetMarkEnd(int value);
    void SetMarkMode(int mode);
    int GetMarkBegin() const { return beginMark; }
    int GetMarkEnd() const { return endMark; }
    int GetMarkMode() const { return markMode; }

    bool isDragging() const { return dragging; }
    // The keyboard focus ring shows (independent of the dotted focus frame, which the
    // owners turn off).
    bool showsFocusRing() const { return focused && keyboardFocus; }
    // A move made by the user other than by dragging (an assistive technology setting the
    // value): the position is set and reported as a drag would report it.
    void MoveTo(int value);
    int GetThumbWidth() const { return thumbWidth; }
    int GetThumbHeight() const { return thumbHeight; }

    // The pixel of the thumb centre for a value, and the value under a pixel.
    int pixelOfValue(int value) const;
    int valueOfPixel(int x) const;

    QSize sizeHint() const override;

  signals:
    void moving(int controlId, int position);
    void released(int controlId, int position);
    // After a key has moved the position (queued, after `released`): the owners act on it as
    // on a drag, so the keyboard can seek and set the volume.
    void steppedByKey(int controlId, int position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int clamped(int value) const;
    int usableLength() const;
    void dragTo(int pointerX);
    void postNotification(int message);
    void reportValue();
    void drawChannel(QPainter& painter) const;

    int maximum = 100;
    int minimum = 0;
    int position = 0;
    int page = 20;
    QRect clientRect;
    int channelWidth = 0;
    int channelHeight = 0;
    int thumbWidth = 0;
    int thumbHeight = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    int grabOffset = 0;
    int beginMark = 0;
    int endMark = 0;
    int markMode = 0;
    bool dragging = false;
    bool focused = false;
    bool keyboardFocus = false;
    bool focusFrame = true;
    QPixmap channelPicture;
    QPixmap markedChannelPicture;
    QPixmap thumbPicture;
    QPixmap draggingThumbPicture;
    QImage thumbMask;
};
