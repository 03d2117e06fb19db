// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogLook.h"

#include "SkinLook.h"
#include "SkinPalette.h"

#include <QPalette>
#include <QWidget>

// Every role from the skin: none is left to the desktop's theme.
void applyDialogLook(QWidget* dialog) {
    dialog->setPalette(skinPalette());
    dialog->setAutoFillBackground(true);
}

// The accent's darkest shade, a little darker still, keeps 4.5:1 on the lightest and the
// disabled button faces.
QColor accentTextColour() {
    return SkinPalette::accentBorder.darker(118);
}
