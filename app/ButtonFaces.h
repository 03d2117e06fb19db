// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shapes, faces and tips of the main window's bitmap buttons, and the one way a button is
// enabled or disabled: it always takes the face of its new state and is repainted.

class CControlButton;

struct Face {
    int hover = 0;
    int normal = 0; // also the pressed image
};

struct ButtonSkin {
    int id;
    const char* name; // for the skin gallery
    const char* tip;  // translated in the context CMorvaneDlg
    int shape;        // 0: the button keeps its rectangle
    bool enabledAtStart;
    Face enabled;
    Face disabled; // equal to `enabled` for buttons that are never disabled
};

// In the order the window skins them; the preview panel's buttons, with tips of their own,
// are not here. The skin gallery draws its sheets from this table too.
extern const ButtonSkin kMainButtonSkins[15];

void setFace(CControlButton* button, Face face);
// Enables or disables a button of the table with the face of that state, and repaints it.
void showEnabled(CControlButton* button, bool enabled);
