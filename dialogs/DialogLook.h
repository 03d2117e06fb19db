// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The skin's palette for the plain dialogs (settings, file information, about), so they
// match the main window instead of the desktop's theme.

#include <QColor>

class QWidget;

// Light panel background and dark text from the skin's palette.
void applyDialogLook(QWidget* dialog);
// The skin's accent colour in the shade that stays readable as text on the panels.
QColor accentTextColour();
