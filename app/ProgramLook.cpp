// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramLook.h"

#include "SkinLook.h"

#include <QApplication>

// Hands the palette from skinPalette to the whole application object.
void applyProgramLook(QApplication& application) {
    application.setPalette(skinPalette());
}
