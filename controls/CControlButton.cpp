// SPDX-License-Identifier: GPL-3.0-or-later
#include "CControlButton.h"

#include "ButtonCaption.h"
#include "FocusRing.h"
#include "SkinImage.h"
#include "SkinPalette.h"
#include "SkinText.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <vector>

namespace {
// The hover image appears after the pointer has rested this long on the button.
constexpr int kHoverDelayMs = 1;
// Runs are turned into a region in batches, so a large picture never holds every
// rectangle of its shape at once.
constexpr std::size_t kRegionBatch = 2000;
} // namespace

CControlButton::CControlButton(int controlId, QWidget* parent) : QAbstractButton(parent) {
    setProperty("controlId", controlId);
    setMouseTracking(true);
    hoverTimer.setSingleShot(true);
    hoverTimer.setInterval(kHoverDelayMs);
    connect(&hoverTimer, &QTimer::timeout, this, &CControlButton::hoverNotification);
}

CControlButton::~CControlButton() = default;

void CControlButton::SetImages(int hoverId, int normalId, int pressedId) {
    this->hoverId = hoverId;
    this->normalId = normalId;
    this->pressedId = pressedId;
    hoverImage = skinPixmap(hoverId);
    normalImage = skinPixmap(normalId);
    pressedImage = skinPixmap(pressedId);
}

void CControlButton::SetShape(int id) {
    shape = id;
    const std::optional<QRegion> region = regionFromBitmap(id);
    if (!region) {
        clearMask();
    } else if (region->isEmpty()) {
        // Qt treats an empty mask as "no mask"; a mask wholly outside the widget keeps
        // every pixel hidden and lets every click fall through to the window behind.
        setMask(QRegion(-1, -1, 1, 1));
    } else {
        setMask(*region);
    }
    update();
}

QSize CControlButton::sizeHint() const {
    return normalImage.isNull() ? QSize(16, 16) : normalImage.deviceIndependentSize().toSize();
}

QRegion CControlButton::regionFromImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QRegion region;
    std::vector<QRect> batch;
    batch.reserve(kRegionBatch + image.width());
    const auto flush = [&] {
        if (batch.empty())
            return;
        // The rectangles arrive band by band and left to right, the order setRects expects.
        QRegion part;
        part.setRects(batch.data(), static_cast<int>(batch.size()));
        region = region.united(part);
        batch.clear();
    };
    const auto isWhite = [](QRgb pixel) {
        return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255;
    };
    // A row whose runs equal those of the row above extends that row's rectangles
    // downwards, which is the form QRegion itself keeps, so equal shapes compare equal.
    std::vector<std::pair<int, int>> runs;
    std::vector<std::pair<int, int>> previousRuns;
    std::size_t bandStart = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        runs.clear();
        int x = 0;
        while (x < image.width()) {
            if (isWhite(line[x])) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < image.width() && !isWhite(line[x]))
                ++x;
            runs.emplace_back(first, x);
        }
        if (!runs.empty() && runs == previousRuns && bandStart < batch.size()) {
            for (std::size_t i = bandStart; i < batch.size(); ++i)
                batch[i].setBottom(y);
            continue;
        }
        if (batch.size() >= kRegionBatch)
            flush();
        bandStart = batch.size();
        for (const auto& [first, last] : runs)
            batch.emplace_back(first, y, last - first, 1);
        previousRuns.swap(runs);
    }
    flush();
    return region;
}

std::optional<QRegion> CControlButton::regionFromBitmap(int id) {
    const QImage image = skinImage(id);
    if (image.isNull())
        return std::nullopt;
    return regionFromImage(image);
}

void CControlButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect source(0, 0, width(), height());
    painter.drawPixmap(QPoint(0, 0), hovering ? hoverImage : normalImage, source);
    if (isDown())
        painter.drawPixmap(QPoint(0, 0), pressedImage, source);
    paintCaption(painter);
    if (showsFocusRing())
        drawFocusRing(painter, mask().isEmpty() ? QRegion(rect()) : mask(), palette());
}

void CControlButton::SetCaption(const QString& caption, CaptionStyle style) {
    captionStyle = style;
    setText(caption);
    update();
}

namespace {

ButtonCaption::Look lookOf(const CControlButton& button) {
    if (!button.isEnabled())
        return ButtonCaption::Look::Disabled;
    return button.isHovering() ? ButtonCaption::Look::Hover : ButtonCaption::Look::Normal;
}

} // namespace

QRect CControlButton::captionRect() const {
    return ButtonCaption::textRect(captionStyle == CaptionStyle::Accent, size(), lookOf(*this));
}

QFont CControlButton::captionFont() const {
    const bool accent = captionStyle == CaptionStyle::Accent;
    const int largest = accent ? 15 : 12;
    const int width = captionRect().width();
    for (int pixels = largest; pixels > 9; --pixels) {
        const QFont font = skinFont(pixels, accent ? QFont::Bold : QFont::DemiBold);
        if (QFontMetrics(font).horizontalAdvance(text()) <= width)
            return font;
    }
    return skinFont(9, accent ? QFont::Bold : QFont::DemiBold);
}

void CControlButton::paintCaption(QPainter& painter) const {
    if (text().isEmpty())
        return;
    using namespace SkinPalette;
    const bool accent = captionStyle == CaptionStyle::Accent;
    const ButtonCaption::Look look = lookOf(*this);
    const QRect box = captionRect();
    const QFont font = captionFont();
    const QString shown = QFontMetrics(font).elidedText(text(), Qt::ElideRight, box.width());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (look == ButtonCaption::Look::Disabled) {
        drawSkinText(painter, box, flags, shown, font, disabledInk);
    } else if (accent) {
        drawSkinText(painter, box.translated(0, 1), flags, shown, font, QColor(120, 56, 8, 110));
        drawSkinText(painter, box, flags, shown, font, QColor(254, 254, 254));
    } else {
        drawSkinText(painter, box, flags, shown, font,
                     look == ButtonCaption::Look::Hover ? SkinPalette::text.darker(120)
                                                        : SkinPalette::text);
    }
}

// Enter presses the focused button as Space does (a dialog's Enter would otherwise go to its
// default button, or to nothing in the main window).
void CControlButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CControlButton::focusInEvent(QFocusEvent* event) {
    keyboardFocus = focusRingShownFor(event->reason(), keyboardFocus);
    QAbstractButton::focusInEvent(event);
    update();
}

void CControlButton::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

void CControlButton::mouseMoveEvent(QMouseEvent* event) {
    requestHover();
    QAbstractButton::mouseMoveEvent(event);
}

void CControlButton::enterEvent(QEnterEvent* event) {
    requestHover();
    QAbstractButton::enterEvent(event);
}

void CControlButton::leaveEvent(QEvent* event) {
    hoverTimer.stop();
    hovering = false;
    tracking = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// One request per entry of the pointer: tracking stays set until the pointer leaves, so
// further movements inside the button ask for nothing more.
void CControlButton::requestHover() {
    if (tracking || !isEnabled())
        return;
    tracking = true;
    hoverTimer.start();
}

void CControlButton::hoverNotification() {
    hovering = true;
    update();
}
