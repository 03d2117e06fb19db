// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small box that says how a run ended: how many files completed, failed (each with its
// reason), were stopped or skipped, which sources were damaged, how long it took, and a
// button that opens the folder of the outputs. It does not hold up the window: the user
// reads it, or goes on working.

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
    static constexpr int kWarnings = 1205;

    explicit CRunSummary(QWidget* owner = nullptr);

    // `failures` one line each ("b.wav: No such file or directory"), and `warnings` of the
    // damaged sources likewise; each list shows only when it has lines. Without a folder the
    // Open button is disabled.
    void SetSummary(const QString& headline, const QStringList& failures, bool canOpenFolder,
                    const QStringList& warnings = {});

    QString headline() const;
    QStringList failures() const;
    QStringList warnings() const;

  signals:
    void openFolderPressed();

  private:
    QLabel* headlineText;
    QLabel* failuresCaption;
    QPlainTextEdit* failuresList;
    QLabel* warningsCaption;
    QPlainTextEdit* warningsList;
    QPushButton* openButton;
    QPushButton* okButton;
};
