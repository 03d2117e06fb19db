// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the controls of a dialog by their numeric ids.

#include "ControlIds.h"

#include <QComboBox>
#include <QStringList>
#include <QWidget>

inline QStringList itemsOf(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}
