// SPDX-License-Identifier: GPL-3.0-or-later
#include "CRunSummary.h"

#include "ControlIds.h"
#include "DialogLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Reports the outcome of a run in a modeless box whose contents can be replaced at any time. The
// constructor makes the widgets, and SetSummary fills them and decides which lists are visible, so
// it belongs before the first show; until then both captions stand over empty lists. The widgets
// are the only store, and the getters read the texts back from them. The folder button just emits
// openFolderPressed and leaves the box open, so the opening is up to whoever connects to it.
CRunSummary::CRunSummary(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Sorvanta"));
    setModal(false);
    applyDialogLook(this);

    headlineText = new QLabel(this);
    headlineText->setProperty("controlId", kHeadline);
    headlineText->setWordWrap(true);
    failuresCaption = new QLabel(tr("These files could not be converted:"), this);
    failuresList = new QPlainTextEdit(this);
    failuresList->setProperty("controlId", kFailures);
    failuresList->setReadOnly(true);
    // A reason is read whole, without scrolling sideways.
    failuresList->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A long list scrolls inside this height and does not stretch the box.
    failuresList->setFixedHeight(110);
    failuresList->setAccessibleName(failuresCaption->text());
    warningsCaption =
        new QLabel(tr("These sources are damaged; what could be decoded was kept:"), this);
    warningsCaption->setWordWrap(true);
    warningsList = new QPlainTextEdit(this);
    warningsList->setProperty("controlId", kWarnings);
    warningsList->setReadOnly(true);
    warningsList->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    warningsList->setFixedHeight(110);
    warningsList->setAccessibleName(warningsCaption->text());
    openButton = new QPushButton(tr("Open output folder"), this);
    openButton->setProperty("controlId", kOpenFolder);
    openButton->setAutoDefault(false);
    okButton = new QPushButton(tr("OK"), this);
    okButton->setProperty("controlId", kOk);
    okButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(openButton);
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headlineText);
    layout->addWidget(failuresCaption);
    layout->addWidget(failuresList);
    layout->addWidget(warningsCaption);
    layout->addWidget(warningsList);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(openButton, &QPushButton::clicked, this, &CRunSummary::openFolderPressed);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Replaces everything from an earlier call. Entries are joined by line breaks, so each must be a
// single line to read back as one entry.
void CRunSummary::SetSummary(const QString& headline, const QStringList& failures,
                             bool canOpenFolder, const QStringList& warnings) {
    headlineText->setText(headline);
    failuresList->setPlainText(failures.join(QLatin1Char('\n')));
    failuresCaption->setVisible(!failures.isEmpty());
    failuresList->setVisible(!failures.isEmpty());
    warningsList->setPlainText(warnings.join(QLatin1Char('\n')));
    warningsCaption->setVisible(!warnings.isEmpty());
    warningsList->setVisible(!warnings.isEmpty());
    openButton->setEnabled(canOpenFolder);
    // Comes last, because hidden lists take no room in the layout: the box shrinks or grows to
    // what is visible now.
    adjustSize();
}

QString CRunSummary::headline() const {
    return headlineText->text();
}

// The empty text is handled apart, since splitting it would give a list of one empty string and
// report a failure where there is none.
QStringList CRunSummary::failures() const {
    const QString text = failuresList->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Treats an empty text as failures() does, so no warnings read back as an empty list.
QStringList CRunSummary::warnings() const {
    const QString text = warningsList->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}
