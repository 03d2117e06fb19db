// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The skin's palette as a complete QPalette: every role of every colour group is set from
// the skin's colours, so nothing the program draws takes a colour from the desktop's theme
// (a dark theme would otherwise put its dark roles under the skin's dark text).

#include <QPalette>

QPalette skinPalette();
