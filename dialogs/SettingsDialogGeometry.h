// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where every control of the settings dialog sits, in pixels of the client area.

#include "ControlGeometry.h"

#include <QtGlobal>

#include <QSize>

namespace SettingsDialogGeometry {

inline constexpr QSize clientSize{392, 356};

// The group frame "Audio" around the four visible lists.
inline constexpr QRect audioGroup{12, 54, 368, 156};

inline constexpr LabelRect labels[] = {
    {QT_TRANSLATE_NOOP("CSettings", "Format Preset:"), {16, 17, 112, 22}, 1134},
    {QT_TRANSLATE_NOOP("CSettings", "Encoder:"), {28, 78, 92, 22}, 1069},
    {QT_TRANSLATE_NOOP("CSettings", "Bit Rate:"), {28, 110, 92, 22}, 1070},
    {QT_TRANSLATE_NOOP("CSettings", "Sample Rate:"), {28, 142, 92, 22}, 1067},
    {QT_TRANSLATE_NOOP("CSettings", "Channel:"), {28, 174, 92, 22}, 1068},
    {QT_TRANSLATE_NOOP("CSettings", "Files at once:"), {16, 220, 112, 22}, 1141},
};

inline constexpr ControlRect controls[] = {
    {1134, {130, 10, 250, 38}},  // Format Preset, room for a name in two lines
    {1069, {124, 76, 240, 26}},  // Encoder
    {1070, {124, 108, 240, 26}}, // Bit Rate
    {1067, {124, 140, 240, 26}}, // Sample Rate
    {1068, {124, 172, 240, 26}}, // Channel
    // The video lists exist but stay hidden and disabled for both profiles.
    {1063, {0, 0, 120, 26}},
    {1065, {0, 0, 120, 26}},
    {1064, {0, 0, 120, 26}},
    {1066, {0, 0, 120, 26}},
    {1141, {130, 218, 120, 26}}, // Files at once
    {1170, {16, 252, 364, 24}},  // Trim silence at the start and end
    {1171, {16, 280, 364, 24}},  // Cue sheets: the hidden track as track 0
    {1072, {12, 316, 92, 28}},   // Default
    {1140, {108, 316, 80, 28}},  // Loudness...
    {1, {192, 316, 92, 28}},     // OK
    {2, {288, 316, 92, 28}},     // Cancel
};

constexpr QRect rectOf(int id) {
    return rectIn(controls, id);
}

} // namespace SettingsDialogGeometry
