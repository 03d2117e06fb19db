// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's translations for the user's languages, and Qt's own for the standard
// dialogs and buttons. English, the source language, needs none.

class QCoreApplication;

// Installs the translators into the application, which owns them. The program's own are
// read from translations/ beside the program, Qt's from Qt's translations folder.
void installTranslations(QCoreApplication& application);
