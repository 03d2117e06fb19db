// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Loudness.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;

// The modal "Loudness" dialog, opened from the settings dialog: ReplayGain tags (off,
// track, or album: all checked tasks of a run are one album) and normalisation (off,
// -16 LUFS, -23 LUFS or a value, true peaks held at -1 dBTP). OK takes the choices into
// `options` and writes them into the settings file when there is one; Cancel changes
// nothing. With the original sound copied (`soundCopied`) normalisation cannot apply: its
// list is greyed out and says why, and OK leaves that choice as it was.
class CLoudness : public QDialog {
    Q_OBJECT

  public:
    // `settingsFile` empty: nothing is written.
    CLoudness(LoudnessOptions& options, QString settingsFile, bool soundCopied = false,
              QWidget* parent = nullptr);

  private:
    void createControls();
    void normaliseChoice();
    void accept() override;

    LoudnessOptions& options;
    const QString settingsFile;

    QComboBox* replayGainList = nullptr; // 1141
    QComboBox* normaliseList = nullptr;  // 1142
    QDoubleSpinBox* targetBox = nullptr; // 1143
    QPushButton* okButton = nullptr;     // 1
    QPushButton* cancelButton = nullptr; // 2
};
