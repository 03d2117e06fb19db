// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramPages.h"

#include <QCoreApplication>
#include <QDir>

// Builds the page paths from the executable's folder, not the current directory; whether the pages
// exist is not checked.
QString programFileFolder() {
    return QCoreApplication::applicationDirPath();
}

QString helpPagePath() {
    return QDir(programFileFolder()).filePath(QStringLiteral("help.html"));
}

QString aboutPagePath() {
    return QDir(programFileFolder()).filePath(QStringLiteral("about.html"));
}
