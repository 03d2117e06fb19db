// SPDX-License-Identifier: GPL-3.0-or-later
#include "CClipPictureArea.h"

#include "SkinPalette.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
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
// A cut: the silence it leaves out is darkened, its middle marked by a line with a grip.
const QColor kCutShade{12, 24, 18, 130};
const QColor kCutLine{226, 238, 220};
// How near a cut's edge a click still takes it, in pixels.
constexpr int kCutReach = 5;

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

QRect CClipPictureArea::waveformRect() const {
    return rect().adjusted(kInset, kInset, -kInset, -kInset);
}

int CClipPictureArea::xOfSeconds(double seconds) const {
    const QRect inside = waveformRect();
    const double fraction =
        envelope.seconds > 0 ? std::clamp(seconds / envelope.seconds, 0.0, 1.0) : 0.0;
    return inside.left() + int(std::lround(fraction * (inside.width() - 1)));
}

double CClipPictureArea::secondsAt(int x) const {
    const QRect inside = waveformRect();
    const double fraction =
        std::clamp(double(x - inside.left()) / std::max(inside.width() - 1, 1), 0.0, 1.0);
    return fraction * envelope.seconds;
}

// The cut under `x` (its band, or a few pixels beside a narrow one); the one whose middle
// is nearest where bands meet. -1 for none.
int CClipPictureArea::cutAt(int x) const {
    int found = -1;
    int nearest = 0;
    for (int i = 0; i < int(cutList.size()); ++i) {
        const int from = xOfSeconds(cutList[i].start) - kCutReach;
        const int to = xOfSeconds(cutList[i].end) + kCutReach;
        const int distance = std::abs(x - xOfSeconds(cutList[i].middle()));
        if (x >= from && x <= to && (found < 0 || distance < nearest)) {
            found = i;
            nearest = distance;
        }
    }
    return found;
}

void CClipPictureArea::setCuts(std::vector<TimeStretch> stretches) {
    cutList = std::move(stretches);
    selected = -1;
    dragging = false;
    // The cuts are worked with the pointer and the keys once there are any.
    setFocusPolicy(cutList.empty() ? Qt::NoFocus : Qt::ClickFocus);
    setToolTip(cutList.empty()
                   ? QString()
                   : tr("Each dark band is a silence the parts leave out. Click one to select "
                        "it, drag it to move the cut, press Delete or right-click it to drop "
                        "the cut"));
    update();
}

void CClipPictureArea::selectCut(int index) {
    selected = index >= 0 && index < int(cutList.size()) ? index : -1;
    update();
}

void CClipPictureArea::dropSelectedCut() {
    if (selected < 0)
        return;
    cutList.erase(cutList.begin() + selected);
    selected = -1;
    dragging = false;
    update();
    emit cutsChanged();
}

void CClipPictureArea::mousePressEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    const int hit = envelope.empty() ? -1 : cutAt(x);
    if (hit < 0) {
        selectCut(-1);
        QWidget::mousePressEvent(event);
        return;
    }
    selectCut(hit);
    if (event->button() == Qt::RightButton) {
        dropSelectedCut();
    } else if (event->button() == Qt::LeftButton) {
        dragging = true;
        grabbedAt = secondsAt(x) - cutList[hit].start;
    }
    event->accept();
}

void CClipPictureArea::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging || selected < 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    TimeStretch& cut = cutList[selected];
    const double width = cut.seconds();
    const double start = std::clamp(secondsAt(event->position().toPoint().x()) - grabbedAt, 0.0,
                                    std::max(envelope.seconds - width, 0.0));
    cut = {start, start + width};
    update();
}

void CClipPictureArea::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging = false;
    emit cutsChanged();
}

void CClipPictureArea::keyPressEvent(QKeyEvent* event) {
    if (selected >= 0 && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        dropSelectedCut();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CClipPictureArea::drawCuts(QPainter& painter, const QRect& inside) const {
    painter.save();
    for (int i = 0; i < int(cutList.size()); ++i) {
        const bool chosen = i == selected;
        const int from = xOfSeconds(cutList[i].start);
        const int to = std::max(xOfSeconds(cutList[i].end), from + 1);
        QColor shade = chosen ? SkinPalette::accentTop : kCutShade;
        if (chosen)
            shade.setAlpha(80);
        painter.fillRect(QRect(QPoint(from, inside.top()), QPoint(to, inside.bottom())), shade);
        const int x = xOfSeconds(cutList[i].middle());
        const QColor line = chosen ? SkinPalette::accentTop : kCutLine;
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(line, 1, chosen ? Qt::SolidLine : Qt::DashLine));
        painter.drawLine(x, inside.top() + 8, x, inside.bottom());
        // The grip: what the pointer takes to drag the cut.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(chosen ? SkinPalette::accentTop.darker(130) : kBaseline, 1));
        painter.setBrush(line);
        painter.drawRoundedRect(QRectF(x - 4.5, inside.bottom() - 17.5, 10, 16), 3, 3);
        painter.setPen(QPen(chosen ? SkinPalette::accentTop.darker(160) : kBaseline, 1));
        for (const double dx : {-1.5, 1.5})
            painter.drawLine(QPointF(x + 0.5 + dx, inside.bottom() - 13.5),
                             QPointF(x + 0.5 + dx, inside.bottom() - 5.5));
    }
    painter.restore();
}

void CClipPictureArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect inside = waveformRect();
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
        drawCuts(painter, inside);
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
