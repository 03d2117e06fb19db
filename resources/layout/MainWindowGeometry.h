// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where every control of the main window sits, in pixels of the client area. The skin
// generator paints background 290 and the button pictures from this table and the main
// window places its controls from it, so the two can never drift apart.

#include "ControlGeometry.h"

#include <QSize>

namespace MainWindowGeometry {

// 503 x 307 dialog units at 1.5 x 1.625 pixels per unit.
inline constexpr QSize clientSize{755, 499};

// Painted areas of the background (not controls).
inline constexpr QRect titleBand{0, 0, 755, 40};
inline constexpr QRect listPanel{12, 96, 731, 234};
inline constexpr QRect previewPanel{12, 340, 343, 147};
inline constexpr QRect outputPanel{363, 340, 380, 147};

inline constexpr ControlRect controls[] = {
    // Title band: About, Minimize, Close.
    {1098, {659, 7, 26, 26}},
    {1097, {689, 7, 26, 26}},
    {1096, {719, 7, 26, 26}},
    // Tool row.
    {1000, {12, 50, 88, 36}},   // Add
    {1001, {106, 50, 80, 36}},  // Clip
    {1092, {192, 50, 104, 36}}, // Cut (remove the selected task)
    {1095, {302, 50, 92, 36}},  // Empty
    {1102, {410, 50, 108, 36}}, // File Information
    {1115, {524, 50, 108, 36}}, // Setting
    {1090, {655, 50, 88, 36}},  // Help
    // Invisible remove button: reachable only as a command.
    {1002, {0, 0, 0, 0}},
    // Task list inside its panel; client width well above 520 so "Status" stays readable.
    {1114, {18, 102, 719, 222}},
    // Preview panel: picture area above the position slider, transport and volume below.
    {1139, {26, 352, 315, 72}},
    {1140, {26, 430, 315, 17}},
    {1003, {26, 451, 30, 30}},  // Play / Pause
    {1135, {62, 451, 30, 30}},  // Stop
    {1138, {98, 451, 140, 30}}, // position and length of the playing file
    {1137, {242, 454, 24, 24}}, // volume icon
    {1141, {268, 458, 73, 17}},
    // Output panel: profile, output folder with its rules, the two run commands.
    {1105, {436, 352, 293, 26}},
    {1077, {436, 386, 167, 26}},
    {1076, {607, 386, 38, 26}},  // Browse
    {1005, {649, 386, 38, 26}},  // Find Target
    {1078, {691, 386, 38, 26}},  // Output rules
    {1004, {377, 428, 172, 46}}, // Convert
    {1099, {557, 428, 172, 46}}, // Merge
};

// The rectangle of control id, or an empty rectangle for an id the window does not have.
constexpr QRect rectOf(int id) {
    return rectIn(controls, id);
}

} // namespace MainWindowGeometry
