// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixedSizeWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

void FixedSizeWindow::apply(QWidget* window, QSize size, bool modal) {
    window->setFixedSize(size);
    Qt::WindowFlags flags = window->windowFlags();
    if (!(flags & Qt::FramelessWindowHint)) {
        // Asking for the hints one by one leaves out the ones not named.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint;
        if (!modal)
            flags |= Qt::WindowMinimizeButtonHint;
    }
    flags &= ~(Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint);
    if (modal)
        flags &= ~Qt::WindowMinimizeButtonHint;
    window->setWindowFlags(flags);
    new FixedSizeWindow(window, size);
}

FixedSizeWindow::FixedSizeWindow(QWidget* window, QSize size)
    : QObject(window), window(window), size(size) {
    window->installEventFilter(this);
}

bool FixedSizeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (!watching && window->windowHandle())
            watchState(window->windowHandle());
        keepOnScreen();
        break;
    case QEvent::Resize:
        if (following)
            settle();
        break;
    default:
        break;
    }
    return false;
}

void FixedSizeWindow::watchState(QWindow* handle) {
    watching = true;
    connect(handle, &QWindow::windowStateChanged, this, &FixedSizeWindow::stateChanged);
    stateChanged(handle->windowState());
}

// Told as the request leaves (before the compositor answers) and again when the compositor's
// answer is applied; the size is let go at the first, so the answer can be followed.
void FixedSizeWindow::stateChanged(Qt::WindowState state) {
    if (!(kLarge & state) || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    if (!following) {
        following = true;
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    QTimer::singleShot(0, this, &FixedSizeWindow::settle);
}

// Restored and at the window's own size again: hold that size.
void FixedSizeWindow::settle() {
    QWindow* handle = window->windowHandle();
    if (following && handle && !(handle->windowStates() & kLarge) && window->size() == size) {
        following = false;
        window->setFixedSize(size);
    }
}

// Centred over the owner or the screen as Qt places it, then moved as little as needed so the
// whole frame is on the screen's available area (its top left corner first where it cannot be).
void FixedSizeWindow::keepOnScreen() {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    QPoint at = frame.topLeft();
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - frame.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - frame.height())));
    if (at != frame.topLeft())
        window->move(at);
}
