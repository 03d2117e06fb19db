// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window has one size. On a screen too small for it at the desktop's scale (a small
// screen, or a large scale factor on a modest one), the program draws everything smaller,
// just enough that the window and its dialogs fit the screen's available area.

#include <QRect>
#include <QSize>

// What the window and its largest dialog need, with room for a dialog's frame.
QSize sizeTheWindowsNeed();

// The factor to multiply the scale by so that `needed` fits `available` (both in the same
// logical pixels); 1 when it fits already.
double fittingFactor(QSize available, QSize needed);

// Looks at the primary screen before the application is made and, where the window would
// not fit, sets the scale factor the application then starts with. Qt's own arguments
// (-platform, ...) are read from `argv` and left in it.
void fitScaleToScreen(int argc, char** argv);
