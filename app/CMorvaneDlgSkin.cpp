// SPDX-License-Identifier: GPL-3.0-or-later
// The window's skin: background 290 across the whole window, the hand cursor over the
// command buttons, the tooltips, moving the frameless window by dragging its surface, and
// the system menu a right click on the title band (or Alt+Space) opens.

#include "ButtonFaces.h"
#include "CCheckListCtrl.h"
#include "CControlButton.h"
#include "CMorvaneDlg.h"
#include "MainWindowGeometry.h"
#include "SkinImage.h"
#include "SkinPalette.h"
#include "SkinText.h"
#include "TaskList.h"

#include <QFontMetricsF>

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

// The captions the window paints over the button faces, beside their icons.
const char* captionOf(int id) {
    switch (id) {
    case 1000:
        return QT_TRANSLATE_NOOP("CMorvaneDlg", "Add");
    case 1001:
        return QT_TRANSLATE_NOOP("CMorvaneDlg", "Clip");
    case 1092:
        return QT_TRANSLATE_NOOP("CMorvaneDlg", "Remove");
    case 1095:
        return QT_TRANSLATE_NOOP("CMorvaneDlg", "Clear");
    case 1102:
        return QT_TRANSLATE_NOOP("CMorvaneDlg", "File Info");
    case 1115:
        return QT_TRANSLATE_NOOP("CMorvaneDlg", "Settings");
    case 1090:
        return QT_TRANSLATE_NOOP("CMorvaneDlg", "Help");
    case 1004:
        return QT_TRANSLATE_NOOP("CMorvaneDlg", "Convert");
    case 1099:
        return QT_TRANSLATE_NOOP("CMorvaneDlg", "Merge");
    default:
        return nullptr;
    }
}

} // namespace

void CMorvaneDlg::setUpTooltipsAndCursor() {
    for (const ButtonSkin& skin : kMainButtonSkins) {
        CControlButton* b = button(skin.id);
        const QString tip = tr(skin.tip);
        b->setToolTip(tip);
        // Screen readers name a button by its caption (by its tooltip where it has none) and
        // describe it by its tooltip.
        const char* caption = captionOf(skin.id);
        if (caption)
            b->SetCaption(tr(caption), skin.id == 1004 || skin.id == 1099
                                           ? CControlButton::CaptionStyle::Accent
                                           : CControlButton::CaptionStyle::Tool);
        b->setAccessibleName(caption ? tr(caption) : tip.trimmed());
        b->setAccessibleDescription(tip.trimmed());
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
    paintTexts(painter);
}

// The background's texts, in the user's language: the title band's subtitle after the
// product name, the invitation under the list (covered by the list once it has rows), and
// the captions of the profile selector and the output folder box.
void CMorvaneDlg::paintTexts(QPainter& painter) const {
    namespace M = MainWindowGeometry;
    using namespace SkinPalette;
    const QRect band = M::titleBand;
    const qreal nameWidth =
        QFontMetricsF(skinFont(17, QFont::Bold)).horizontalAdvance(QStringLiteral("Sorvanta"));
    drawSkinText(painter, QRect(44 + int(nameWidth) + 10, band.top() + 2, 400, band.height()),
                 Qt::AlignLeft | Qt::AlignVCenter, tr("audio converter"), skinFont(11),
                 titleSubText);
    const QRect list = M::rectOf(1114);
    drawSkinText(painter, QRect(list.left(), list.top() + 104, list.width(), 24), Qt::AlignCenter,
                 tr("Drop audio or video files here"), skinFont(15, QFont::DemiBold), softText);
    drawSkinText(painter, QRect(list.left(), list.top() + 130, list.width(), 20), Qt::AlignCenter,
                 tr("or click Add to choose them"), skinFont(12), QColor(118, 140, 116));
    const auto caption = [&](int id, const QString& text) {
        const QRect control = M::rectOf(id);
        const int left = M::outputPanel.left() + 14;
        drawSkinText(painter, QRect(left, control.y(), control.x() - left, control.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text, skinFont(12, QFont::Bold),
                     SkinPalette::text);
    };
    caption(1105, tr("Profile:"));
    caption(1077, tr("Output:"));
}

bool CMorvaneDlg::onTitleBand(const QPoint& pos) const {
    return MainWindowGeometry::titleBand.contains(pos);
}

// A right press on the title band opens the window's menu, as a caption's would; one on the
// empty list's invitation opens the list's menu; a left press on the free surface is
// SurfaceDrag's.
void CMorvaneDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && onTitleBand(event->position().toPoint())) {
        showSystemMenu(event->globalPosition().toPoint());
        return;
    }
    // The invitation stands where the list will be, and has the list's menu.
    if (event->button() == Qt::RightButton && tasks->control()->isHidden() &&
        tasks->control()->geometry().contains(event->position().toPoint())) {
        showListMenu(event->globalPosition().toPoint());
        return;
    }
    QDialog::mousePressEvent(event);
}

// The window's own menu, as a framed window has one: Minimize, Close, then About as
// "Sorvanta...".
void CMorvaneDlg::showSystemMenu(const QPoint& globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("systemMenu"));
    QAction* minimize = menu.addAction(tr("Minimize"));
    QAction* closing = menu.addAction(tr("Close"));
    menu.addSeparator();
    QAction* about = menu.addAction(tr("Sorvanta..."));
    about->setData(16);
    const QAction* chosen = menu.exec(globalPos);
    if (chosen == about)
        openAboutBox();
    else if (chosen == minimize)
        minimizeWindow();
    else if (chosen == closing)
        close();
}
