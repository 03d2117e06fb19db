// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where every control of the clip dialog sits, in pixels of the client area. Background
// 311 is painted from this table and the dialog places its controls from it.

#include "ControlGeometry.h"

#include <QSize>

namespace ClipDialogGeometry {

inline constexpr QSize clientSize{451, 478};

// Titled boxes painted into the background around the three time texts.
inline constexpr QRect startTimeBox{16, 326, 133, 58};
inline constexpr QRect endTimeBox{159, 326, 133, 58};
inline constexpr QRect cutTimeBox{302, 326, 133, 58};

inline constexpr ControlRect controls[] = {
    {1144, {16, 16, 419, 236}},  // picture area
    {1142, {16, 258, 419, 18}},  // position slider
    {1000, {16, 284, 30, 30}},   // Play / Pause (same pictures as the main window's)
    {1001, {52, 284, 30, 30}},   // Stop
    {3, {207, 286, 112, 26}},    // Set Begin Time
    {4, {323, 286, 112, 26}},    // Set End Time
    {1023, {28, 352, 109, 22}},  // begin text
    {1024, {171, 352, 109, 22}}, // end text
    {1025, {314, 352, 109, 22}}, // cut length text
    {1111, {16, 400, 127, 28}},  // Find silences
    {1112, {149, 400, 153, 28}}, // what the cuts are, or how to work them
    {1113, {308, 400, 127, 28}}, // Add parts as tasks
    {1109, {16, 436, 96, 28}},   // Reset
    {1110, {116, 436, 127, 28}}, // Add as new task
    {1004, {247, 436, 92, 28}},  // OK
    {1005, {343, 436, 92, 28}},  // Cancel
};

// The rectangle of control id, or an empty rectangle for an id the dialog does not have.
constexpr QRect rectOf(int id) {
    return rectIn(controls, id);
}

} // namespace ClipDialogGeometry
