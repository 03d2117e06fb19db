// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program keeps its settings file and makes its default output folder. A copy in
// a folder it can write (a portable copy, build/bin) keeps both beside itself; an installed
// program keeps the settings file in the user's configuration folder and the outputs in the
// user's music folder.

#include <QString>

struct ProgramPlaces {
    QString settingsFile; // Path_Registration.ini; empty: none is read or written
    QString outputFolder; // the default output folder; empty: none
};

// bin/Path_Registration.ini and OutPut in `folder`, as a copy of its own keeps them.
ProgramPlaces placesBeside(const QString& folder);

// The executable's folder when that can be written and is not an installation's program
// folder (<prefix>/libexec/sorvanta); otherwise
// ~/.config/Sorvanta/Path_Registration.ini and <music folder>/Sorvanta. A settings file an
// earlier version kept in the per-user data folder is copied to the new place once.
ProgramPlaces programPlaces();
