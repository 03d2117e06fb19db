// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Decides where the settings file and the default output folder lie. programPlaces takes the
// executable's own folder when it can be written; otherwise it builds each path from the user's
// standard locations and leaves a path empty when its location is unknown. An old settings file is
// looked for only in that second case.
QString settingsFileIn(const QString& folder) {
    return folder + QStringLiteral("/bin/Path_Registration.ini");
}

// Earlier versions kept an installed program's files under the per-user data folder; a
// settings file there still names the folder the user chose.
void takeOverOldSettingsFile(const QString& settingsFile) {
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A settings file already in the new place wins, so later starts never overwrite it with the
    // old one.
    if (dataFolder.isEmpty() || QFileInfo::exists(settingsFile))
        return;
    const QString old = settingsFileIn(dataFolder);
    if (!QFileInfo::exists(old))
        return;
    // QFile::copy does not create missing folders, so the target's folder must exist first.
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    QFile::copy(old, settingsFile);
}

// The program folder of an installation (<prefix>/libexec/sorvanta): the program there
// keeps nothing beside itself, also where it could write (root, or an install the user
// owns), since the folder is the installation's, not the user's.
bool isInstalledProgramFolder(const QString& folder) {
    return QDir::cleanPath(folder).endsWith(QStringLiteral("/" SORVANTA_PROGRAM_DIR));
}

} // namespace

ProgramPlaces placesBeside(const QString& folder) {
    if (folder.isEmpty())
        return {};
    return {settingsFileIn(folder), folder + QStringLiteral("/OutPut")};
}

ProgramPlaces programPlaces() {
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (!executableFolder.isEmpty() && QFileInfo(executableFolder).isWritable() &&
        !isInstalledProgramFolder(executableFolder))
        return placesBeside(executableFolder);

    ProgramPlaces places;
    const QString configFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (!configFolder.isEmpty()) {
        places.settingsFile = configFolder + QStringLiteral("/Path_Registration.ini");
        takeOverOldSettingsFile(places.settingsFile);
    }
    const QString musicFolder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!musicFolder.isEmpty())
        places.outputFolder = musicFolder + QStringLiteral("/Sorvanta");
    return places;
}
