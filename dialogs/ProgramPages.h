// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages installed beside the program: the help page and the page about Sorvanta.

#include <QString>

// The program's own folder (the folder of the running executable).
QString programFileFolder();
QString helpPagePath();
QString aboutPagePath();
