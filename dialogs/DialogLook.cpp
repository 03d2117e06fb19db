// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogLook.h"

#include "SkinPalette.h"

#include <QPalette>
#include <QWidget>

void applyDialogLook(QWidget* dialog) {
    QPalette colours = dialog->palette();
    colours.setColor(QPalette::Window, SkinPalette::baseTop);
    colours.setColor(QPalette::WindowText, SkinPalette::text);
    colours.setColor(QPalette::ButtonText, SkinPalette::text);
    colours.setColor(QPalette::Highlight, SkinPalette::deep);
    colours.setColor(QPalette::Link, SkinPalette::ink);
    colours.setColor(QPalette::LinkVisited, SkinPalette::ink);
    dialog->setPalette(colours);
    dialog->setAutoFillBackground(true);
}

QColor accentTextColour() {
    return SkinPalette::accentBorder;
}
