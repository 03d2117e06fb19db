// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small box that says how a run ended: how many files completed, failed (each with its
// reason), were stopped or skipped, how long it took, and a button that opens the folder of
// the outputs. It does not hold up the window: the user reads it, or goes on working.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class CRunSummary : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kHeadline = 1201;
    static constexpr int kFailures = 1202;
    static constexpr int kOpenFolder = 1203;
    static constexpr int kOk = 1204;

    explicit CRunSummary(QWidget* owner = nullptr);

    // `failures` one line each ("b.wav: No such file or directory"); the list shows only
    // when there are any. Without a folder the Open button is disabled.
    void SetSummary(const QString& headline, const QStringList& failures, bool canOpenFolder);

    QString headline() const;
    QStringList failures() const;

  signals:
    void openFolderPressed();

  private:
    QLabel* headlineText;
    QLabel* failuresCaption;
    QPlainTextEdit* failuresList;
    QPushButton* openButton;
    QPushButton* okButton;
};
