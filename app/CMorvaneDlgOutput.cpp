// SPDX-License-Identifier: GPL-3.0-or-later
// The output folder: the box 1077, its settings file Path_Registration.ini (ProgramFolder.h),
// Browse, Find Target, and Help.

#include "CMorvaneDlg.h"
#include "DesktopOpener.h"
#include "FileChooser.h"
#include "IniFile.h"
#include "MessageBox.h"
#include "PathTexts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr char kSection[] = "Info";
constexpr char kReadKey[] = "path";
constexpr char kWriteKey[] = "Path";
} // namespace

// The folder named by the settings file, otherwise the default output folder, made when it
// is missing. A folder the file names is taken as it is, not checked or made here.
void CMorvaneDlg::chooseStartFolder() {
    const QString saved = readSettingsFile();
    if (!saved.isEmpty()) {
        outputFolder = saved;
    } else if (!places.outputFolder.isEmpty()) {
        outputFolder = places.outputFolder;
        QDir().mkpath(outputFolder);
    } else {
        outputFolder.clear();
    }
    outputFolderText = outputFolder;
    folderBox->clear();
    folderBox->addItem(outputFolder);
    folderBox->setCurrentIndex(0);
}

// Empty when there is no file, or it holds no Info/path entry: the default folder then.
QString CMorvaneDlg::readSettingsFile() {
    settingsFilePath = places.settingsFile;
    if (settingsFilePath.isEmpty())
        return {};
    const std::optional<std::string> folder =
        IniFile(localFileName(settingsFilePath)).value(kSection, kReadKey);
    return folder ? QFile::decodeName(QByteArray::fromStdString(*folder)) : QString();
}

// A failure is not reported: the run goes on into the folder it was given.
void CMorvaneDlg::writeSettingsFile(const QString& folder) {
    if (settingsFilePath.isEmpty())
        return;
    IniFile(localFileName(settingsFilePath)).setValue(kSection, kWriteKey, localFileName(folder));
}

void CMorvaneDlg::browseOutputFolder() {
    for (;;) {
        const std::optional<QString> chosen = FileChooser::current().chooseFolder(
            nullptr, QStringLiteral("Please select output folder:"));
        if (!chosen)
            return;
        if (!QFileInfo::exists(*chosen)) {
            showMessage(this, QStringLiteral("The output folder name is invalid!"));
            continue;
        }
        outputFolderText = *chosen;
        addFolderToBox(*chosen);
        outputFolder = *chosen;
        updateData(false);
        return;
    }
}

// Into its sorted place; a folder chosen twice is listed twice.
void CMorvaneDlg::addFolderToBox(const QString& folder) {
    int index = 0;
    while (index < folderBox->count() &&
           QString::compare(folderBox->itemText(index), folder, Qt::CaseInsensitive) <= 0)
        ++index;
    folderBox->insertItem(index, folder);
    folderBox->setCurrentIndex(index);
}

// Only a text that names an existing folder is handed to the desktop to open.
void CMorvaneDlg::findTarget() {
    const QString text = folderBox->currentText();
    if (!text.isEmpty() && QFileInfo(text).isDir())
        DesktopOpener::current().openLocalPath(text);
}

void CMorvaneDlg::openHelp() {
    if (helpFilePath.isEmpty())
        return;
    if (QFileInfo(helpFilePath).isFile())
        DesktopOpener::current().openLocalPath(helpFilePath);
    else
        showMessage(this, QStringLiteral("Can not find help file!"));
}
