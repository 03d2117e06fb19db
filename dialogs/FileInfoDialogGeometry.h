// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where every control of the file information dialog sits, in pixels of the client area.

#include "ControlGeometry.h"

#include <QtGlobal>

#include <QSize>

namespace FileInfoDialogGeometry {

inline constexpr QSize clientSize{338, 394};

inline constexpr QRect videoGroup{12, 82, 314, 112};
inline constexpr QRect audioGroup{12, 204, 314, 112};

inline constexpr LabelRect labels[] = {
    {QT_TRANSLATE_NOOP("CFileInfomation", "File Name:"), {16, 16, 96, 24}, 1075},
    {QT_TRANSLATE_NOOP("CFileInfomation", "Media Length:"), {16, 48, 96, 24}, 1004},
    {QT_TRANSLATE_NOOP("CFileInfomation", "Resolution:"), {28, 104, 84, 24}, 1005},
    {QT_TRANSLATE_NOOP("CFileInfomation", "Frame Rate:"), {28, 134, 84, 24}, 1007},
    {QT_TRANSLATE_NOOP("CFileInfomation", "Bit Rate:"), {28, 164, 84, 24}, 1006},
    {QT_TRANSLATE_NOOP("CFileInfomation", "Bit Rate:"), {28, 226, 84, 24}, 1122},
    {QT_TRANSLATE_NOOP("CFileInfomation", "Samples:"), {28, 256, 84, 24}, 1123},
    {QT_TRANSLATE_NOOP("CFileInfomation", "Channel:"), {28, 286, 84, 24}, 1124},
};
// Below the audio group; its text has a line of its own (CFileInfomation), not among the labels.
inline constexpr QRect loudnessLabel{16, 326, 96, 24};

inline constexpr ControlRect controls[] = {
    {1075, {116, 16, 206, 24}},  // file name
    {1004, {116, 48, 206, 24}},  // media length
    {1005, {116, 104, 198, 24}}, // resolution
    {1007, {116, 134, 198, 24}}, // frame rate
    {1006, {116, 164, 198, 24}}, // video bit rate
    {1122, {116, 226, 198, 24}}, // audio bit rate
    {1123, {116, 256, 198, 24}}, // sample rate
    {1124, {116, 286, 198, 24}}, // channel layout
    {1125, {116, 326, 206, 24}}, // loudness
    {1106, {234, 358, 92, 28}},  // OK
};

constexpr QRect rectOf(int id) {
    return rectIn(controls, id);
}

} // namespace FileInfoDialogGeometry
