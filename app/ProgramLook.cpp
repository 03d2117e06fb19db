// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramLook.h"

#include "SkinPalette.h"

#include <QApplication>
#include <QPalette>

void applyProgramLook(QApplication& application) {
    using namespace SkinPalette;
    QPalette colours = QApplication::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Window, baseTop);
        colours.setColor(group, QPalette::WindowText, text);
        colours.setColor(group, QPalette::Button, faceBottom);
        colours.setColor(group, QPalette::ButtonText, text);
        colours.setColor(group, QPalette::Base, faceTop);
        colours.setColor(group, QPalette::AlternateBase, listGreen);
        colours.setColor(group, QPalette::Text, text);
        colours.setColor(group, QPalette::Highlight, deep);
        colours.setColor(group, QPalette::HighlightedText, titleText);
        colours.setColor(group, QPalette::ToolTipBase, listGreen);
        colours.setColor(group, QPalette::ToolTipText, text);
        colours.setColor(group, QPalette::Link, ink);
    }
    colours.setColor(QPalette::Disabled, QPalette::Window, baseTop);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, disabledInk);
    colours.setColor(QPalette::Disabled, QPalette::ButtonText, disabledInk);
    colours.setColor(QPalette::Disabled, QPalette::Text, disabledInk);
    application.setPalette(colours);
}
