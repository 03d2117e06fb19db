// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileInfoFormat.h"
#include "WorkerThread.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The modal "File Information" dialog: the media information of one task in eight
// read-only boxes, and a line with the loudness of its sound, measured while the dialog is
// open. It changes nothing; OK closes it.
class CFileInfomation : public QDialog {
    Q_OBJECT

  public:
    // Reads the process-wide file-information texts the command filled.
    explicit CFileInfomation(QWidget* parent = nullptr);
    explicit CFileInfomation(const FileInfoTexts& texts, QWidget* parent = nullptr);

    // Moves the shown texts into the boxes (the boxes are never read back).
    void updateData();

    // Measures the sound of `path` on a thread of its own and shows the figures in the
    // loudness line when done; closing the dialog stops the measuring.
    void measureLoudness(const QString& path);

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
    QString loudness;

    QLineEdit* fileNameBox = nullptr;
    QLineEdit* lengthBox = nullptr;
    QLineEdit* resolutionBox = nullptr;
    QLineEdit* frameRateBox = nullptr;
    QLineEdit* videoBitRateBox = nullptr;
    QLineEdit* audioBitRateBox = nullptr;
    QLineEdit* sampleRateBox = nullptr;
    QLineEdit* channelBox = nullptr;
    QLineEdit* loudnessBox = nullptr;
    QPushButton* okButton = nullptr;
    // Last: it stops and joins before the boxes it reports to go away.
    WorkerThread measuring;
};
