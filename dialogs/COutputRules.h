// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputRules.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// What the preview names: the tasks of the next run.
struct OutputRulesPreview {
    QString outputFolder;  // the folder box's text
    std::string extension; // of the profile, ".mp3"
    // The original sound copied: each output's extension is the one its sound's codec goes
    // into, as the run finds it (`extension` is empty then).
    bool extensionFromSound = false;
    // Every task of the run in list order, tags not read yet: the dialog reads them for
    // the rows it shows once a name pattern asks for them.
    std::vector<RuledSource> sources;
    int selected = -1; // the task of the list's selected row, -1 for none
};

// The modal "Output rules" dialog, opened from the output folder row: where outputs go
// (the output folder, next to each source, or the source tree mirrored under the output
// folder), what they are called (the source's name or a pattern of tags), the text of a
// missing tag, Windows-safe names, what happens to an output name that exists, whether a
// source without a picture takes its folder's cover, and whether a merge writes a cue sheet
// beside the merged file. A live
// preview names the run's tasks as the run will. OK takes the choices into `rules` and
// writes them into the settings file when there is one; Cancel changes nothing. Sync a
// Library takes them as OK does, and the window then opens the sync dialog.
class COutputRules : public QDialog {
    Q_OBJECT

  public:
    // The preview shows at most this many tasks.
    static constexpr int kPreviewRows = 200;
    // What exec() answers when the user took the rules and chose Sync a Library.
    static constexpr int kSyncChosen = 3;

    // `settingsFile` empty: nothing is written.
    COutputRules(OutputRules& rules, QString settingsFile, OutputRulesPreview preview,
                 QWidget* parent = nullptr);

    // The rules as the controls show them now.
    OutputRules shownRules() const;

  private:
    void createControls();
    void showRules(const OutputRules& shown);
    void choicesChanged();
    void updatePreview();
    // Probes the shown tasks once, headers alone: their tags and their sound's codec.
    void probeShownOnce();
    // OK and Sync a Library: the rules shown become the rules in force; false while the
    // pattern is not usable.
    bool takeShownRules();
    void accept() override;

    OutputRules& rules;
    const QString settingsFile;
    OutputRulesPreview preview;
    bool probed = false;
    std::vector<std::string> soundExtensions; // per task, with extensionFromSound

    QComboBox* placeList = nullptr;       // 1151
    QLineEdit* rootEdit = nullptr;        // 1152
    QComboBox* nameList = nullptr;        // 1153
    QComboBox* patternBox = nullptr;      // 1154
    QLineEdit* missingEdit = nullptr;     // 1155
    QCheckBox* windowsBox = nullptr;      // 1156
    QComboBox* existingList = nullptr;    // 1157
    QCheckBox* coverBox = nullptr;        // 1161
    QCheckBox* cueBox = nullptr;          // 1162
    QTreeWidget* previewList = nullptr;   // 1158
    QLabel* problemText = nullptr;        // 1160
    QPushButton* defaultButton = nullptr; // 1159
    QPushButton* syncButton = nullptr;    // 1163
    QPushButton* okButton = nullptr;      // 1
    QPushButton* cancelButton = nullptr;  // 2
};
