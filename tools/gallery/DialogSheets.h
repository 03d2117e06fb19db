// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of the plain dialogs: settings for each profile, file information, About.

#include <QImage>
#include <QString>

QImage settingsDialogSheet(int profilePosition);
QImage fileInformationSheet();
QImage aboutSheet();

// Runs one of the dialogs modally (settings-mp3, settings-wma, file-information, about) and
// prints what it left in the records; 2 for an unknown name.
int showDialog(const QString& name);
