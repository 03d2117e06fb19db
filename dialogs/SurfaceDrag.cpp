// SPDX-License-Identifier: GPL-3.0-or-later
#include "SurfaceDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

// Turns a left-button press on the watched window into a move of its top-level window, either
// handed to the desktop or followed here from press to release. The window is also the QObject
// parent, so it deletes this filter with itself.
SurfaceDrag::SurfaceDrag(QWidget* window) : QObject(window), window(window) {
    window->installEventFilter(this);
}

bool SurfaceDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton)
            return false;
        QWindow* handle = window->window()->windowHandle();
        // Once the desktop has the drag, following stays false and later mouse moves pass through.
        if (handle && handle->startSystemMove())
            return true;
        following = true;
        // Pressed at (500, 300) with the window at (420, 260), the offset is (80, 40); a pointer
        // at (510, 300) then moves the window to (430, 260).
        grabOffset = press->globalPosition().toPoint() - window->window()->pos();
        return true;
    }
    case QEvent::MouseMove:
        if (!following)
            return false;
        window->window()->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() -
                               grabOffset);
        return true;
    case QEvent::MouseButtonRelease:
        if (!following || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        following = false;
        return true;
    default:
        return false;
    }
}
