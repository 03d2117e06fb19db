// SPDX-License-Identifier: GPL-3.0-or-later
#include "CClipPictureArea.h"

#include "SkinPalette.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The screen painted into the background has a border; drawings stay inside it.
constexpr int kInset = 2;

const QColor kWave{150, 196, 164};
const QColor kWaveMarked{252, 190, 120};
const QColor kBaseline{74, 102, 84};
const QColor kPlayHead{241, 250, 233};

} // namespace

QRect CClipPictureArea::fittedRect(const QSize& picture, const QRect& area) {
    if (picture.isEmpty() || area.isEmpty())
        return area;
    const QSize size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
}

CClipPictureArea::CClipPictureArea(int controlId, QWidget* parent) : QWidget(parent) {
    setProperty("controlId", controlId);
}

// The worker is stopped and joined with the widget, also in the middle of a slow read.
CClipPictureArea::~CClipPictureArea() = default;

void CClipPictureArea::showPicture(const unsigned char* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0)
        return;
    const QImage rows(pixels, width, height, qsizetype(width) * 3, QImage::Format_BGR888);
    picture = rows.mirrored(false, true);
    update();
}

void CClipPictureArea::clearPicture() {
    picture = QImage();
    update();
}

void CClipPictureArea::startWaveform(const QString& path) {
    if (waveformStarted)
        return;
    waveformStarted = true;
    const int columns = std::max(1, width() - 2 * kInset);
    worker.start([this, file = path.toStdString(), columns](std::stop_token stop) {
        // Drawn as it comes, left to right (a long file's coarse look first).
        const auto sofar = [this](const PeakEnvelope& part) {
            QMetaObject::invokeMethod(
                this, [this, part] { waveformProgressed(part); }, Qt::QueuedConnection);
        };
        PeakEnvelope result = computePeakEnvelope(file, columns, stop, sofar);
        if (stop.stop_requested())
            return;
        // Queued to this widget: dropped unseen if the widget goes first (its destructor
        // waits for this thread, so `this` is alive while the call is posted).
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result)]() mutable { waveformComputed(std::move(result)); },
            Qt::QueuedConnection);
    });
}

void CClipPictureArea::waveformProgressed(const PeakEnvelope& part) {
    if (waveformDone)
        return;
    envelope = part;
    update();
}

void CClipPictureArea::waveformComputed(PeakEnvelope result) {
    envelope = std::move(result);
    waveformDone = true;
    update();
    emit waveformReady();
}

void CClipPictureArea::setRange(int beginMark, int endMark, int markMode, int maximum) {
    begin = beginMark;
    end = endMark;
    mode = markMode;
    markMaximum = std::max(maximum, 1);
    update();
}

void CClipPictureArea::setPlayHead(double fraction) {
    fraction = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    if (fraction == head)
        return;
    head = fraction;
    if (!envelope.empty() && picture.isNull())
        update();
}

void CClipPictureArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect inside = rect().adjusted(kInset, kInset, -kInset, -kInset);
    if (!picture.isNull()) {
        // The picture keeps its shape: bars of the screen's dark colour fill the rest.
        const QRect fitted = fittedRect(picture.size(), inside);
        painter.fillRect(inside, SkinPalette::screenBottom);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fitted, picture);
        return;
    }
    if (!envelope.empty()) {
        // The screen without the note the background shows while there is nothing to draw.
        QLinearGradient screen(0, rect().top(), 0, rect().bottom());
        screen.setColorAt(0, SkinPalette::screenTop);
        screen.setColorAt(1, SkinPalette::screenBottom);
        painter.fillRect(inside, screen);
        drawWaveform(painter, inside);
    } else if (waveformStarted && !waveformDone) {
        // A long file takes a moment; the dialog works meanwhile.
        painter.setPen(SkinPalette::screenGlyph.lighter(150));
        painter.drawText(inside.adjusted(0, 0, 0, -12), Qt::AlignHCenter | Qt::AlignBottom,
                         tr("Reading the sound..."));
    }
}

void CClipPictureArea::drawWaveform(QPainter& painter, const QRect& inside) const {
    const int columns = envelope.columns();
    const auto xOf = [&](double fraction) {
        return inside.left() + int(std::lround(fraction * (inside.width() - 1)));
    };
    int markedFrom = -1, markedTo = -1;
    if (mode == 1 || mode == 2) {
        const double from = std::clamp(double(begin) / markMaximum, 0.0, 1.0);
        const double to = mode == 1 ? 1.0 : std::clamp(double(end) / markMaximum, 0.0, 1.0);
        // A range of the whole file cuts nothing: only a real part is shaded.
        if (to > from && (from > 0 || to < 1)) {
            markedFrom = xOf(from);
            markedTo = xOf(to);
            QColor shade = SkinPalette::accentTop;
            shade.setAlpha(70);
            painter.fillRect(
                QRect(QPoint(markedFrom, inside.top()), QPoint(markedTo, inside.bottom())), shade);
        }
    }
    const double middle = inside.top() + inside.height() / 2.0;
    const double half = inside.height() / 2.0 - 1;
    painter.setPen(kBaseline);
    painter.drawLine(inside.left(), int(middle), inside.right(), int(middle));
    for (int x = inside.left(); x <= inside.right(); ++x) {
        const int c = std::min(columns - 1, (x - inside.left()) * columns / inside.width());
        const int top = int(std::floor(middle - envelope.high[c] * half));
        const int bottom = int(std::ceil(middle - envelope.low[c] * half));
        painter.setPen(x >= markedFrom && x <= markedTo ? kWaveMarked : kWave);
        painter.drawLine(x, top, x, std::max(top, bottom));
    }
    if (markedFrom >= 0) {
        painter.setPen(SkinPalette::accentTop);
        painter.drawLine(markedFrom, inside.top(), markedFrom, inside.bottom());
        painter.drawLine(markedTo, inside.top(), markedTo, inside.bottom());
    }
    // The play-head: a line with a small pointer at the top, visible on a mark as well.
    const int x = xOf(head);
    painter.setPen(kPlayHead);
    painter.drawLine(x, inside.top(), x, inside.bottom());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPlayHead);
    const QPointF pointer[] = {{x - 4.5, double(inside.top())},
                               {x + 5.5, double(inside.top())},
                               {x + 0.5, inside.top() + 6.0}};
    painter.drawPolygon(pointer, 3);
}
