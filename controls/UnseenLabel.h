// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label screen readers find and the eye does not: for a control whose caption the skin
// paints, or one that shares a visible label with its neighbour. On Linux a combo box is
// announced by the label related to it (its own name is its current text), so every combo
// box needs one; the line edit of an editable one is named by the same text.

class QLabel;
class QString;
class QWidget;

QLabel* unseenLabel(QWidget* control, const QString& text);
