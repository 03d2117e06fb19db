// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

// The skin's palette for everything the program shows besides its skinned windows: message
// boxes, file dialogs, the progress boxes, menus. One palette holds everywhere.
void applyProgramLook(QApplication& application);
