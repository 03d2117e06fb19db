#pragma once
// Finding the controls of a dialog by their numeric ids.

#include <QComboBox>
#include <QStringList>
#include <QWidget>

template <class Control> Control* controlById(QWidget& dialog, int id) {
    for (Control* c : dialog.findChildren<Control*>())
        if (c->property("controlId").toInt() == id)
            return c;
    return nullptr;
}

inline QStringList itemsOf(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}
