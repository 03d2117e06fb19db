// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of the real clip dialog previewing generated media through the player library:
// a video with its picture, and a sound file with its waveform and a marked range.

#include <QImage>

QImage clipDialogVideoSheet();
QImage clipDialogAudioSheet();
// A concert with pauses, its silences found and one cut selected.
QImage clipDialogSilencesSheet();
