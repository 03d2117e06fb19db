// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every control of the program's windows carries its numeric id in the dynamic property
// "controlId" (the windows, the gallery and the tests find controls by it).

#include <QRect>
#include <QVariant>
#include <QWidget>

// Gives `widget` its id and its place in its window, and answers it.
template <class Widget> Widget* placeControl(Widget* widget, int id, const QRect& where) {
    widget->setProperty("controlId", id);
    widget->setGeometry(where);
    return widget;
}

// The first `Control` below `parent` with that id; null when there is none.
template <class Control = QWidget>
Control* controlById(const QWidget* parent, int id,
                     Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
    for (Control* c : parent->findChildren<Control*>(QString(), options))
        if (c->property("controlId").toInt() == id)
            return c;
    return nullptr;
}

template <class Control = QWidget> Control* controlById(const QWidget& parent, int id) {
    return controlById<Control>(&parent, id);
}
