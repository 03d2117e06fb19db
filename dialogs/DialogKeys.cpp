// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogKeys.h"

#include <QKeyEvent>

// Accepts Escape, Return and the keypad's Enter; other keys stay untouched for the caller to pass
// on.
bool swallowClosingKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return true;
    default:
        return false;
    }
}
