// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinLook.h"

#include "SkinPalette.h"

// Builds the skin's QPalette in layers and returns it by value, without applying it to anything.
// Qt first derives a full set of roles from two colours, then the skin's own colours overwrite the
// roles named below, so the constructor must come first. Roles not named, such as the bevel
// shades, keep the derived colours.
QPalette skinPalette() {
    using namespace SkinPalette;
    // Built from the button and window colours alone, Qt derives every other role (the
    // bevel shades, base, text) for all three groups; the skin then sets its own.
    QPalette colours(faceBottom, baseTop);
    // Both groups get the same colours, so a window does not change its look when it loses
    // activation.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Window, baseTop);
        colours.setColor(group, QPalette::WindowText, text);
        colours.setColor(group, QPalette::Button, faceBottom);
        colours.setColor(group, QPalette::ButtonText, text);
        colours.setColor(group, QPalette::Base, faceTop);
        colours.setColor(group, QPalette::AlternateBase, listGreen);
        colours.setColor(group, QPalette::Text, text);
        colours.setColor(group, QPalette::BrightText, titleText);
        colours.setColor(group, QPalette::PlaceholderText, softText);
        colours.setColor(group, QPalette::Highlight, deep);
        colours.setColor(group, QPalette::HighlightedText, titleText);
        colours.setColor(group, QPalette::Link, ink);
        // The same ink as Link, so a visited link looks no different.
        colours.setColor(group, QPalette::LinkVisited, ink);
    }
    colours.setColor(QPalette::Disabled, QPalette::Window, baseTop);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, disabledInk);
    colours.setColor(QPalette::Disabled, QPalette::Button, disabledFace);
    colours.setColor(QPalette::Disabled, QPalette::ButtonText, disabledInk);
    // Base and AlternateBase equal the window colour here, so disabled fields blend into the
    // window and show no row stripes.
    colours.setColor(QPalette::Disabled, QPalette::Base, baseTop);
    colours.setColor(QPalette::Disabled, QPalette::AlternateBase, baseTop);
    colours.setColor(QPalette::Disabled, QPalette::Text, disabledInk);
    colours.setColor(QPalette::Disabled, QPalette::PlaceholderText, disabledInk);
    colours.setColor(QPalette::Disabled, QPalette::Highlight, disabledBorder);
    // Ordinary text colour, unlike the title colour that the other two groups use on their deep
    // highlight.
    colours.setColor(QPalette::Disabled, QPalette::HighlightedText, text);
    colours.setColor(QPalette::Disabled, QPalette::Link, disabledInk);
    colours.setColor(QPalette::Disabled, QPalette::LinkVisited, disabledInk);
    // Tooltips look alike in all three groups.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::ToolTipBase, listGreen);
        colours.setColor(group, QPalette::ToolTipText, text);
    }
    return colours;
}
