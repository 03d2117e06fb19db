// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where every control of the About box sits, in pixels of the client area.

#include "ControlGeometry.h"

#include <QSize>

namespace AboutDialogGeometry {

inline constexpr QSize clientSize{360, 252};

inline constexpr QRect picture{0, 0, 360, 112}; // picture 249
inline constexpr QRect supportLabel{24, 154, 84, 22};
inline constexpr QRect homeLabel{24, 182, 84, 22};

inline constexpr ControlRect controls[] = {
    {1103, {24, 124, 312, 22}},  // version
    {1101, {108, 154, 228, 22}}, // support link
    {1102, {108, 182, 228, 22}}, // home link
    {1, {252, 214, 92, 28}},     // OK
};

constexpr QRect rectOf(int id) {
    return rectIn(controls, id);
}

} // namespace AboutDialogGeometry
