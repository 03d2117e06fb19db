// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingsLists.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
struct ConversionSettings;
struct SavedDialogChoices;

// The modal "Setting" dialog: encoder, audio bit rate, sample rate and channel layout for
// the current output profile. OK turns the shown texts into the settings record and
// remembers them for the profile; Cancel writes nothing.
class CSettings : public QDialog {
    Q_OBJECT

  public:
    // Works on the process-wide records.
    explicit CSettings(QWidget* parent = nullptr);
    CSettings(ConversionSettings& settings, SavedDialogChoices& saved, QWidget* parent = nullptr);

    // Moves the held texts into the lists (false) or the lists' selections into the held
    // texts (true).
    void updateData(bool saveAndValidate);

    // The settings file the Loudness dialog writes its choices into (empty: none).
    void setSettingsFile(const QString& file) { settingsFile = file; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createControls();
    void connectMessages();
    void initDialog();
    void encoderRule();
    void refillRuleLists(const SettingsLists::EncoderLists& lists, const QString& sampleRate,
                         const QString& bitRate, const QString& channel);
    void restoreDefaults();
    void showFormatPreset(const QString& text);
    void openLoudness();
    void accept() override;

    ConversionSettings& settings;
    SavedDialogChoices& saved;

    // The lists with their held texts, in the order the data exchange binds them.
    QComboBox* frameSizeList = nullptr; // 1063
    QString frameSizeText;
    QComboBox* frameRateList = nullptr; // 1065
    QString frameRateText;
    QComboBox* videoCodecList = nullptr; // 1064
    QString videoCodecText;
    QComboBox* videoBitRateList = nullptr; // 1066
    QString videoBitRateText;
    QComboBox* sampleRateList = nullptr; // 1067
    QString sampleRateText;
    QComboBox* channelList = nullptr; // 1068
    QString channelText;
    QComboBox* encoderList = nullptr; // 1069
    QString encoderText;
    QComboBox* bitRateList = nullptr; // 1070
    QString bitRateText;

    QSpinBox* jobsBox = nullptr;               // 1141
    QCheckBox* trimSilenceBox = nullptr;       // 1170
    QCheckBox* hiddenTrackBox = nullptr;       // 1171
    QPushButton* formatPresetButton = nullptr; // 1134
    QPushButton* defaultButton = nullptr;      // 1072
    QPushButton* loudnessButton = nullptr;     // 1140
    QString settingsFile;
    QPushButton* okButton = nullptr;     // 1
    QPushButton* cancelButton = nullptr; // 2
};
