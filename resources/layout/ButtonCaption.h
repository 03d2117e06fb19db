// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a captioned command button has its icon and its caption. Its pictures carry the face
// and the icon at the left; the window paints the caption, in the user's language, in the
// rest of the face. The skin generator and the button both read this, so they agree.

#include <QRect>
#include <QSize>

namespace ButtonCaption {

enum class Look { Normal, Hover, Disabled };

// How far the face is lifted above its shadow: the face's content is centred above it.
constexpr int lift(Look look) {
    return look == Look::Disabled ? 0 : (look == Look::Hover ? 2 : 1);
}

constexpr int iconSize(bool accent) {
    return accent ? 22 : 18;
}

// From the face's left edge to the icon, and the caption's margin at the right.
constexpr int padding(bool accent) {
    return accent ? 18 : 9;
}

inline constexpr int gap = 6;

constexpr QRect iconRect(bool accent, QSize face, Look look) {
    const int size = iconSize(accent);
    return {padding(accent), (face.height() - lift(look) - size) / 2, size, size};
}

constexpr QRect textRect(bool accent, QSize face, Look look) {
    const int left = padding(accent) + iconSize(accent) + gap;
    return {left, 0, face.width() - left - padding(accent) / 2, face.height() - lift(look)};
}

} // namespace ButtonCaption
