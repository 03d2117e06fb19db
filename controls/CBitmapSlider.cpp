// SPDX-License-Identifier: GPL-3.0-or-later
#include "CBitmapSlider.h"

#include "CBitmapSliderAccessible.h"
#include "CMemDC.h"
#include "FocusRing.h"
#include "SkinImage.h"

#include <QAccessible>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Draws a horizontal slider from skin pictures and turns mouse and key input into a position
// within a range. pixelOfValue and valueOfPixel convert between values and the x of the thumb's
// centre, and painting, pressing and dragging all rest on them. Setters change the shared state
// and ask for a repaint. User input also queues moving, released or steppedByKey, which reach the
// owner from the event loop after the handler has returned. The range should be set before the
// position and the marks, because those are clamped to the range in force at the time.
int truncatedToInt(double value) {
    // The limits are tested before the cast because converting a double outside int's range is
    // undefined behaviour.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// Pixels of the thumb's transparent colour (set in the mask) become fully transparent;
// every other pixel is drawn as it is.
QPixmap maskedPicture(QImage picture, const QImage& mask) {
    // The 32-bit format gives every pixel an alpha value and lets a scan line be addressed as
    // QRgb.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    // The dragged thumb may differ in size from the mask, so only the area they share is visited.
    const int width = std::min(picture.width(), mask.width());
    const int height = std::min(picture.height(), mask.height());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (mask.pixelIndex(x, y) == 1)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(picture);
}

} // namespace

// The id is kept as a dynamic property, which the notification code reads back to tell the owner
// which control is speaking.
CBitmapSlider::CBitmapSlider(int controlId, QWidget* parent) : QWidget(parent) {
    setProperty("controlId", controlId);
    setFocusPolicy(Qt::StrongFocus);
    CBitmapSliderAccessible::install();
    // Every paint covers the whole control, so Qt need not erase anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CBitmapSlider::~CBitmapSlider() = default;

// Needs both pictures: if the marked one fails to load, the plain one is dropped too, and
// paintEvent then draws no channel. On success the widget takes the plain picture's size, which
// also governs how the marked one is copied.
bool CBitmapSlider::SetChannelImages(int channelId, int markedChannelId) {
    channelPicture = skinPixmap(channelId);
    if (channelPicture.isNull())
        return false;
    markedChannelPicture = skinPixmap(markedChannelId);
    if (markedChannelPicture.isNull()) {
        channelPicture = QPixmap();
        return false;
    }
    channelWidth = channelPicture.width();
    channelHeight = channelPicture.height();
    resize(channelWidth, channelHeight);
    clientRect = rect();
    update();
    return true;
}

// The old thumb is cleared first, so a failed load leaves the slider without a thumb rather than
// with a mixed pair. The thumb at rest sets the size used for both looks.
bool CBitmapSlider::SetThumbImages(int thumbId, int draggingThumbId) {
    thumbPicture = QPixmap();
    thumbMask = QImage();
    draggingThumbPicture = QPixmap();
    const QImage thumb = skinImage(thumbId).convertToFormat(QImage::Format_ARGB32);
    if (thumb.isNull())
        return false;
    // Built once here: the colour of the top-left pixel is the transparent colour.
    thumbMask = thumb.createMaskFromColor(thumb.pixel(0, 0), Qt::MaskInColor);
    const QImage draggingThumb = skinImage(draggingThumbId);
    if (draggingThumb.isNull()) {
        thumbMask = QImage();
        return false;
    }
    thumbPicture = maskedPicture(thumb, thumbMask);
    // The dragged look shares the mask of the thumb at rest, so both show the same outline.
    draggingThumbPicture = maskedPicture(draggingThumb, thumbMask);
    thumbWidth = thumb.width();
    thumbHeight = thumb.height();
    // Without a channel picture the widget's size at this moment serves as the channel, so that
    // pixels and values can still be converted.
    if (channelPicture.isNull()) {
        clientRect = rect();
        channelWidth = clientRect.width();
        channelHeight = clientRect.height();
    }
    update();
    return true;
}

// Lowering to the maximum before raising to the minimum keeps the result defined even
// while an owner sets an inverted range one end at a time.
int CBitmapSlider::clamped(int value) const {
    // With minimum 10 and maximum 5, a value of 7 falls to 5 and then rises to 10, so an inverted
    // range gives its minimum.
    if (value > maximum)
        value = maximum;
    if (value < minimum)
        value = minimum;
    return value;
}

// Pulls the position into the new range without telling the owner or screen readers. The marks
// keep their values.
void CBitmapSlider::SetRange(int minimum, int maximum) {
    this->minimum = minimum;
    this->maximum = maximum;
    position = clamped(position);
    update();
}

void CBitmapSlider::SetRangeMin(int minimum) {
    SetRange(minimum, maximum);
}

void CBitmapSlider::SetRangeMax(int maximum) {
    SetRange(minimum, maximum);
}

// Meant for changes by code: screen readers are told if the clamped value differs, but no signal
// is queued. MoveTo adds the moving signal, even when the value stays the same.
void CBitmapSlider::SetPos(int value) {
    const int before = position;
    position = clamped(value);
    update();
    if (position != before)
        reportValue();
}

void CBitmapSlider::MoveTo(int value) {
    SetPos(value);
    postNotification(kMovingNotification);
}

// Screen readers hear the new value when one of them is listening.
void CBitmapSlider::reportValue() {
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(this, position);
    QAccessible::updateAccessibility(&event);
}

void CBitmapSlider::SetMargins(int left, int right, int top, int bottom) {
    leftMargin = left;
    rightMargin = right;
    topMargin = top;
    bottomMargin = bottom;
    update();
}

void CBitmapSlider::SetFocusFrame(bool draw) {
    focusFrame = draw;
    update();
}

void CBitmapSlider::SetMarkBegin(int value) {
    beginMark = clamped(value);
    update();
}

void CBitmapSlider::SetMarkEnd(int value) {
    endMark = clamped(value);
    update();
}

void CBitmapSlider::SetMarkMode(int mode) {
    markMode = mode;
    update();
}

// Can be zero or negative when margins and thumb fill the channel; both conversions check for that
// before using it.
int CBitmapSlider::usableLength() const {
    return channelWidth - leftMargin - rightMargin - thumbWidth;
}

// An empty range or no room for the thumb to travel puts every value at the first pixel.
int CBitmapSlider::pixelOfValue(int value) const {
    // This is the thumb's centre at the minimum. With a channel of 200, margins of 5, a thumb of
    // 10 and a range of 0 to 100, first is 10 and usable 180, so value 50 lands on pixel 100.
    const int first = leftMargin + thumbWidth / 2;
    const int usable = usableLength();
    if (maximum == minimum || usable <= 0)
        return first;
    // The subtraction is done in double, as the width of a range such as INT_MIN to INT_MAX does
    // not fit an int.
    const double fraction =
        (static_cast<double>(value) - minimum) / (static_cast<double>(maximum) - minimum);
    return truncatedToInt(first + truncatedToInt(fraction * usable));
}

// The inverse of pixelOfValue, except for what truncation loses. In a range of 0 to 1000 over 180
// pixels, value 7 sits one pixel in, and that pixel reads back as 5.
int CBitmapSlider::valueOfPixel(int x) const {
    const int usable = usableLength();
    if (maximum == minimum || usable <= 0)
        return minimum;
    const double offset = static_cast<double>(x) - leftMargin - thumbWidth / 2;
    return truncatedToInt(minimum + offset / usable * (static_cast<double>(maximum) - minimum));
}

QSize CBitmapSlider::sizeHint() const {
    if (channelWidth > 0 && channelHeight > 0)
        return {channelWidth, channelHeight};
    return QWidget::sizeHint();
}

void CBitmapSlider::drawChannel(QPainter& painter) const {
    // Source and target use the same x, so the two pictures join without a shift. Empty or
    // reversed spans draw nothing.
    const auto copy = [&](const QPixmap& picture, int from, int to) {
        if (to > from)
            painter.drawPixmap(QPoint(from, 0), picture, QRect(from, 0, to - from, channelHeight));
    };
    const int end = channelWidth;
    const int beginPixel = pixelOfValue(beginMark);
    const int endPixel = pixelOfValue(endMark);
    // A begin mark of 0 counts as not set; mode 1 then falls through to the last branch and shows
    // the marked picture over the whole channel.
    if (markMode == 1 && beginMark != 0) {
        copy(channelPicture, 0, beginPixel);
        copy(markedChannelPicture, beginPixel, end);
    } else if (markMode == 2) {
        const int markedFrom = beginMark != 0 ? beginPixel : 0;
        if (beginMark != 0)
            copy(channelPicture, 0, beginPixel);
        // The pixel of the maximum is the thumb's centre there, short of the channel's edge, so an
        // end mark at the maximum is drawn through to the edge instead.
        if (endMark == maximum) {
            copy(markedChannelPicture, markedFrom, end);
        } else {
            copy(channelPicture, endPixel, end);
            copy(markedChannelPicture, markedFrom, endPixel);
        }
    } else {
        copy(markedChannelPicture, 0, end);
    }
}

void CBitmapSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CMemDC dc(&painter, rect());
    if (!channelPicture.isNull())
        drawChannel(dc);
    if (!thumbPicture.isNull()) {
        const QPixmap& thumb = dragging ? draggingThumbPicture : thumbPicture;
        dc.drawPixmap(QPoint(pixelOfValue(position) - thumbWidth / 2, topMargin), thumb,
                      QRect(0, 0, thumbWidth, thumbHeight));
    }
    if (focusFrame && focused) {
        dc.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        dc.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
        // height, hence the smaller rectangle.
        dc.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (showsFocusRing())
        drawFocusRing(dc, QRegion(rect()), palette());
}

void CBitmapSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    dragging = true;
    const int x = event->position().toPoint().x();
    const int distance = x - pixelOfValue(position);
    // A press beside the thumb makes its centre jump to the pointer; a press on the thumb
    // keeps the grip point under the pointer.
    grabOffset = std::abs(distance) > thumbWidth / 2 ? 0 : distance;
    // grabOffset must be set by now. For a press on the thumb, taking it off gives the thumb's
    // present pixel, so dragTo returns without changing anything.
    dragTo(x);
    update();
    event->accept();
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    dragTo(event->position().toPoint().x());
    event->accept();
}

void CBitmapSlider::dragTo(int pointerX) {
    int x = pointerX - grabOffset;
    if (x < leftMargin + thumbWidth / 2)
        x = leftMargin + thumbWidth / 2;
    // With an odd thumb width this bound lies one pixel past the maximum's own: for a channel of
    // 200, margins of 5 and a thumb of 11 it is 190 against 189. The value can then exceed the
    // maximum, which is why it is clamped below.
    if (x > channelWidth - rightMargin - thumbWidth / 2)
        x = channelWidth - rightMargin - thumbWidth / 2;
    // Several values can share a pixel, so converting an unmoved thumb back could change its
    // value, such as 7 to 5 in a range of 0 to 1000 over 180 pixels.
    if (x == pixelOfValue(position))
        return;
    position = clamped(valueOfPixel(x));
    update();
    reportValue();
    postNotification(kMovingNotification);
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging = false;
    update();
    postNotification(kReleasedNotification);
    event->accept();
}

void CBitmapSlider::keyPressEvent(QKeyEvent* event) {
    // Steps are computed wide so a range near the ends of int cannot overflow.
    const auto stepTo = [this](long long value) {
        // Brings the step back into int before the cast; SetPos then limits it to the range, so a
        // page step near an end stops at that end.
        value = std::clamp<long long>(value, INT_MIN, INT_MAX);
        SetPos(static_cast<int>(value));
    };
    switch (event->key()) {
    case Qt::Key_PageUp:
        stepTo(static_cast<long long>(position) - page);
        break;
    case Qt::Key_PageDown:
        stepTo(static_cast<long long>(position) + page);
        break;
    case Qt::Key_Home:
        SetPos(minimum);
        break;
    case Qt::Key_End:
        SetPos(maximum);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        stepTo(static_cast<long long>(position) - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        stepTo(static_cast<long long>(position) + 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // A handled key counts as a finished change and queues released, even when the position was
    // already at the end. steppedByKey is queued after it and so arrives second.
    postNotification(kReleasedNotification);
    const int id = property("controlId").toInt();
    const int value = position;
    QMetaObject::invokeMethod(
        this, [this, id, value] { emit steppedByKey(id, value); }, Qt::QueuedConnection);
    event->accept();
}

void CBitmapSlider::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    keyboardFocus = focusRingShownFor(event->reason(), keyboardFocus);
    focused = true;
    update();
}

void CBitmapSlider::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Losing focus to another window or a popup keeps keyboardFocus, so focusInEvent can pass the
    // earlier state on when the focus returns.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        keyboardFocus = false;
    focused = false;
    update();
}

void CBitmapSlider::changeEvent(QEvent* event) {
    // A disabled widget never sees the button release, so a drag cut short by disabling
    // must end here or the thumb would keep its dragged look.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && dragging) {
        dragging = false;
        update();
    }
    QWidget::changeEvent(event);
}

// The id and position are copied now, so each queued signal carries the value of its own moment
// even if the slider moves again first. With the slider as context, Qt drops calls still pending
// when it is destroyed.
void CBitmapSlider::postNotification(int message) {
    const int id = property("controlId").toInt();
    const int value = position;
    QMetaObject::invokeMethod(
        this,
        [this, message, id, value] {
            if (message == kMovingNotification)
                emit moving(id, value);
            else
                emit released(id, value);
        },
        Qt::QueuedConnection);
}
