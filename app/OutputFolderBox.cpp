// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFolderBox.h"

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

OutputFolderBox::OutputFolderBox(QComboBox* box, const ProgramPlaces& places, QWidget* window)
    : QObject(box), folderBox(box), window(window), places(places) {
    folderBox->setEditable(true);
    // Typed folders are used by the next run, not added to the list; Browse adds.
    folderBox->setInsertPolicy(QComboBox::NoInsert);
    // A long folder shows its end in the box; the whole of it rests in the tooltip.
    connect(folderBox, &QComboBox::currentTextChanged, folderBox, &QWidget::setToolTip);
}

// The folder named by the settings file, otherwise the default output folder, made when it
// is missing. A folder the file names is taken as it is, not checked or made here.
void OutputFolderBox::chooseStartFolder() {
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
    folderBox->setToolTip(outputFolder);
}

void OutputFolderBox::updateData(bool saveAndValidate) {
    if (saveAndValidate)
        outputFolderText = folderBox->currentText();
    else
        folderBox->setEditText(outputFolderText);
}

bool OutputFolderBox::takeForRun(bool makeMissing) {
    const QString folder = outputFolderText;
    if (folder == QLatin1String("/"))
        return false;
    // A file of that name is no folder to write into, made or not.
    if (makeMissing && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir()) {
        showMessage(window, tr("The folder that you selected does not exist. Please specify a "
                               "different folder!"));
        return false;
    }
    outputFolder = folder;
    writeSettingsFile(folder);
    return true;
}

// Empty when there is no file, or it holds no Info/path entry: the default folder then.
QString OutputFolderBox::readSettingsFile() {
    settingsFilePath = places.settingsFile;
    if (settingsFilePath.isEmpty())
        return {};
    const std::optional<std::string> folder =
        IniFile(localFileName(settingsFilePath)).value(kSection, kReadKey);
    return folder ? QFile::decodeName(QByteArray::fromStdString(*folder)) : QString();
}

// A failure is not reported: the run goes on into the folder it was given.
void OutputFolderBox::writeSettingsFile(const QString& folder) {
    if (settingsFilePath.isEmpty())
        return;
    IniFile(localFileName(settingsFilePath)).setValue(kSection, kWriteKey, localFileName(folder));
}

void OutputFolderBox::browse() {
    for (;;) {
        const std::optional<QString> chosen = FileChooser::current().chooseFolder(
            nullptr, tr("Please select output folder:"), outputFolder);
        if (!chosen)
            return;
        if (!QFileInfo::exists(*chosen)) {
            showMessage(window, tr("The output folder name is invalid!"));
            continue;
        }
        outputFolderText = *chosen;
        addFolder(*chosen);
        outputFolder = *chosen;
        updateData(false);
        return;
    }
}

// Into its sorted place; a folder chosen twice is listed twice.
void OutputFolderBox::addFolder(const QString& folder) {
    int index = 0;
    while (index < folderBox->count() &&
           QString::compare(folderBox->itemText(index), folder, Qt::CaseInsensitive) <= 0)
        ++index;
    folderBox->insertItem(index, folder);
    folderBox->setCurrentIndex(index);
}

// Only a text that names an existing folder is handed to the desktop to open; any other
// text is answered with a message.
void OutputFolderBox::findTarget() {
    const QString text = folderBox->currentText();
    if (text.isEmpty())
        return;
    if (QFileInfo(text).isDir())
        openFolderOrSay(text, window);
    else
        showMessage(window, tr("The folder %1 does not exist.").arg(text), MessageIcon::Warning);
}
