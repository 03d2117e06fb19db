// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard focus of the skinned controls: a ring in the palette's highlight colour along
// the control's shape, shown while the focus came from the keyboard (Tab, Shift+Tab, a
// mnemonic), not after a click, which needs no pointer to where the focus is.

#include <Qt>

class QPainter;
class QPalette;
class QRegion;

// Whether a control that gets the focus for `reason` shows its ring; `shownBefore` is kept
// when the window only comes back to the front.
bool focusRingShownFor(Qt::FocusReason reason, bool shownBefore);

// A ring two pixels wide just inside `shape`, with a one-pixel light line inside it, so it
// shows on light faces and on the dark title band alike.
void drawFocusRing(QPainter& painter, const QRegion& shape, const QPalette& palette);
