#pragma once
// Pictures of the plain dialogs: settings for each profile, file information, About.

#include <QImage>

QImage settingsDialogSheet(int profilePosition);
QImage fileInformationSheet();
QImage aboutSheet();
