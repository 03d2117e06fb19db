// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's control layout: control id -> rectangle in pixels of its client area.

#include <QRect>
#include <cstddef>

struct ControlRect {
    int id;
    QRect rect;
};

// A static text of a dialog, which has no id of its own.
struct LabelRect {
    const char* text;
    QRect rect;
    int buddy = 0; // the control the label names, for screen readers and its shortcut key
};

// The rectangle of control `id` in `table`; empty for an id the table does not hold.
template <std::size_t N> constexpr QRect rectIn(const ControlRect (&table)[N], int id) {
    for (const ControlRect& c : table)
        if (c.id == id)
            return c.rect;
    return QRect();
}
