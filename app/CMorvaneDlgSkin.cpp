// SPDX-License-Identifier: GPL-3.0-or-later
// The window's skin: background 290 across the whole window, the hand cursor over the
// command buttons, the tooltips, moving the frameless window by dragging its surface, and
// the system menu a right click on the title band (or Alt+Space) opens.

#include "ButtonFaces.h"
#include "CControlButton.h"
#include "CMorvaneDlg.h"
#include "MainWindowGeometry.h"
#include "SkinImage.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kBackground = 290;
constexpr int kHandCursor = 262;

// The pointing hand's hot spot is the tip of its finger: the first opaque pixel from the top.
QCursor handCursor() {
    const QImage picture = skinImage(kHandCursor).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 128)
                return QCursor(QPixmap::fromImage(picture), x, y);
    return QCursor(Qt::PointingHandCursor);
}

} // namespace

void CMorvaneDlg::setUpTooltipsAndCursor() {
    for (const ButtonSkin& skin : kMainButtonSkins) {
        CControlButton* b = button(skin.id);
        b->setToolTip(QString::fromLatin1(skin.tip));
        // Screen readers name the picture-only buttons by what their tooltip says.
        b->setAccessibleName(QString::fromLatin1(skin.tip).trimmed());
        handButtons.push_back(b);
    }
    setMouseTracking(true);
}

// The hand shows over every command button, disabled ones too (Qt clears the cursor of a
// disabled widget, so the buttons set none and the window sets it by the pointer's place);
// the preview panel's buttons keep the arrow.
void CMorvaneDlg::updateCursor(const QPoint& globalPos) {
    const bool overButton =
        std::any_of(handButtons.begin(), handButtons.end(), [&](const CControlButton* b) {
            return b->isVisible() &&
                   QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).contains(globalPos);
        });
    if (overButton && !handShown) {
        static const QCursor hand = handCursor();
        setCursor(hand);
        handShown = true;
    } else if (!overButton && handShown) {
        unsetCursor();
        handShown = false;
    }
}

void CMorvaneDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background.isNull())
        background = skinPixmap(kBackground);
    painter.drawPixmap(rect(), background);
}

bool CMorvaneDlg::onTitleBand(const QPoint& pos) const {
    return MainWindowGeometry::titleBand.contains(pos);
}

// A right press on the title band opens the window's menu, as a caption's would; a left
// press on the free surface is SurfaceDrag's.
void CMorvaneDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && onTitleBand(event->position().toPoint())) {
        showSystemMenu(event->globalPosition().toPoint());
        return;
    }
    QDialog::mousePressEvent(event);
}

// The window's own menu, as a framed window has one: Minimize, Close, then About as
// "Sorvanta...".
void CMorvaneDlg::showSystemMenu(const QPoint& globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("systemMenu"));
    QAction* minimize = menu.addAction(QStringLiteral("Minimize"));
    QAction* closing = menu.addAction(tr("Close"));
    menu.addSeparator();
    QAction* about = menu.addAction(QStringLiteral("Sorvanta..."));
    about->setData(16);
    const QAction* chosen = menu.exec(globalPos);
    if (chosen == about)
        openAboutBox();
    else if (chosen == minimize)
        minimizeWindow();
    else if (chosen == closing)
        close();
}
