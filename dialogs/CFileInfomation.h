// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileInfoFormat.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The modal "File Information" dialog: the media information of one task in eight
// read-only boxes. It changes nothing; OK closes it.
class CFileInfomation : public QDialog {
    Q_OBJECT

  public:
    // Reads the process-wide file-information texts the command filled.
    explicit CFileInfomation(QWidget* parent = nullptr);
    explicit CFileInfomation(const FileInfoTexts& texts, QWidget* parent = nullptr);

    // Moves the shown texts into the boxes (the boxes are never read back).
    void updateData();

  private:
    void createControls();
    void initDialog(const FileInfoTexts& texts);

    QString fileName;
    QString length;
    QString resolution;
    QString frameRate;
    QString videoBitRate;
    QString audioBitRate;
    QString sampleRate;
    QString channel;

    QLineEdit* fileNameBox = nullptr;
    QLineEdit* lengthBox = nullptr;
    QLineEdit* resolutionBox = nullptr;
    QLineEdit* frameRateBox = nullptr;
    QLineEdit* videoBitRateBox = nullptr;
    QLineEdit* audioBitRateBox = nullptr;
    QLineEdit* sampleRateBox = nullptr;
    QLineEdit* channelBox = nullptr;
    QPushButton* okButton = nullptr;
};
