// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files named on the command line (by "Open with" or a terminal) are added at start as Add
// adds them.

#include <QStringList>

class CMorvaneDlg;

// The paths among the program's arguments (the first, the program itself, left out): file
// URLs become local paths, relative paths are taken from the current folder.
QStringList filesFromArguments(const QStringList& arguments);

// Adds the files once the window's event loop runs, so a refused file's message appears over
// the shown window.
void addFilesAtStart(CMorvaneDlg& window, const QStringList& files);
