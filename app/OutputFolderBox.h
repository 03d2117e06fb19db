// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output folder: the box 1077 with its folders, Browse, Find Target, and the settings
// file Path_Registration.ini (ProgramFolder.h) that remembers the folder.

#include "ProgramFolder.h"

#include <QObject>
#include <QString>

class QComboBox;
class QWidget;

class OutputFolderBox : public QObject {
    Q_OBJECT

  public:
    // `box` belongs to `window`; `places` names the settings file and the default folder.
    OutputFolderBox(QComboBox* box, const ProgramPlaces& places, QWidget* window);

    // The folder the settings file names, otherwise the default output folder.
    void chooseStartFolder();
    // Moves the box's text to folderText() (true) or back (false).
    void updateData(bool saveAndValidate);
    // The box's text becomes the run's folder and is saved for the next start; false when it
    // is "/" (refused without a word) or names no folder. `makeMissing` makes a missing one.
    bool takeForRun(bool makeMissing);

    void browse();
    void findTarget();

    QComboBox* box() const { return folderBox; }
    // The folder of the last run (or the start).
    const QString& folder() const { return outputFolder; }
    const QString& settingsFile() const { return settingsFilePath; }

  private:
    QString readSettingsFile();
    void writeSettingsFile(const QString& folder);
    void addFolder(const QString& folder);

    QComboBox* folderBox;
    QWidget* window;
    ProgramPlaces places;
    QString settingsFilePath;
    QString outputFolder;
    QString outputFolderText;
};
