// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder that holds the program's own files: bin/Path_Registration.ini and the default
// OutPut folder. It is the executable's folder when that can be written (a portable copy),
// otherwise the per-user data folder; empty when neither can be found.

#include <QString>

QString programFolder();
