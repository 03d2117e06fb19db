// SPDX-License-Identifier: GPL-3.0-or-later
#include "CAVConvertDlg.h"

#include "ControlIds.h"
#include "DialogKeys.h"
#include "FixedSizeWindow.h"
#include "SkinPalette.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

namespace {

// 324 x 89 dialog units, laid out at the main window's 1.5 x 1.625 pixels per unit, and
// wider by the Pause button beside Stop.
constexpr QSize kClientSize{560, 172};
// The client width less a 12 pixel margin on each side: 560 - 2 * 12 = 536.
constexpr int kLineWidth = 536;

QProgressBar* makeBar(QWidget* parent, int id, int y) {
    auto* bar = placeControl(new QProgressBar(parent), id, QRect(12, y, kLineWidth, 16));
    // Values are whole percents; QProgressBar ignores a value outside this range and keeps the one
    // it had.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QString progressStyleSheet() {
    using namespace SkinPalette;
    // The names have the form #rrggbb and contain no percent sign, so an inserted colour is never
    // taken for a place marker by the second arg() call.
    const auto rgb = [](QColor c) { return c.name(QColor::HexRgb); };
    // One arg() call takes at most nine strings here, so the first fills %1 to %9 and the second
    // fills the lowest markers left, %10 to %13. A new colour must keep this numbering and go into
    // the matching call.
    return QStringLiteral(
               "CAVConvertDlg { background: %1; }"
               "QLabel, QCheckBox { color: %2; }"
               "QProgressBar { border: 1px solid %3; border-radius: 3px; background: %4; }"
               "QProgressBar::chunk { border-radius: 2px; background: qlineargradient("
               "x1:0, y1:0, x2:0, y2:1, stop:0 %5, stop:1 %6); }"
               "QPushButton { color: %2; background: qlineargradient(x1:0, y1:0, x2:0, "
               "y2:1, stop:0 %7, stop:1 %8); border: 1px solid %9; border-radius: 4px; "
               "padding: 3px 12px; }"
               "QPushButton:hover { border-color: %10; }"
               "QPushButton:disabled { color: %11; background: %12; border-color: %13; }")
        .arg(rgb(baseTop), rgb(text), rgb(panelBorder), rgb(listGreen), rgb(accentTop),
             rgb(accentBottom), rgb(faceTop), rgb(faceBottom), rgb(faceBorder))
        .arg(rgb(hoverBorder), rgb(disabledInk), rgb(disabledFace), rgb(disabledBorder));
}

} // namespace

CAVConvertDlg::CAVConvertDlg(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Sorvanta"));
    setModal(true);
    FixedSizeWindow::apply(this, kClientSize);
    setStyleSheet(progressStyleSheet());

    auto* currentCaption = new QLabel(tr("Current File Converting:"), this);
    currentCaption->setGeometry(12, 10, kLineWidth, 18);
    currentText = placeControl(new QLabel(this), kCurrentLine, QRect(12, 30, kLineWidth, 18));
    currentBar = makeBar(this, kCurrentBar, 52);
    currentBar->setAccessibleName(tr("Current file"));
    auto* totalCaption = new QLabel(tr("Total Progress:"), this);
    totalCaption->setGeometry(12, 78, kLineWidth, 18);
    // Starts 120 pixels into the line to leave room for the caption and ends where the bars end:
    // 132 + 416 = 548 = 12 + 536.
    timeText = placeControl(new QLabel(this), kTimeLine, QRect(132, 78, kLineWidth - 120, 18));
    timeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalText = placeControl(new QLabel(this), kTotalLine, QRect(12, 98, kLineWidth, 18));
    totalBar = makeBar(this, kTotalBar, 120);
    totalBar->setAccessibleName(tr("Total progress"));
    shutdownBox =
        placeControl(new QCheckBox(tr("Shut down computer when conversion completed"), this),
                     kShutdownBox, QRect(12, 142, 370, 22));
    // The row is filled without overlap: the check box ends at 12 + 370 = 382, Pause runs from 382
    // to 462, and Stop from 468 to 548, the right edge of the bars.
    pauseButton =
        placeControl(new QPushButton(tr("Pause"), this), kPauseButton, QRect(382, 140, 80, 26));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    pauseButton->setAutoDefault(false);
    stopButton =
        placeControl(new QPushButton(tr("Stop"), this), kStopButton, QRect(468, 140, 80, 26));
    stopButton->setToolTip(tr("Stop converting"));
    stopButton->setAutoDefault(false);

    connect(stopButton, &QPushButton::clicked, this, &CAVConvertDlg::stop);
    // Only the wish is sent. The button's face and the paused flag change when SetPaused is
    // called, so they show the state the owner has set and not merely the last click.
    connect(pauseButton, &QPushButton::clicked, this, [this] {
        if (!stopping)
            emit pauseToggled(!paused);
    });
    connect(shutdownBox, &QCheckBox::toggled, this, &CAVConvertDlg::shutdownToggled);
    // The program's own closing keys reach it while this modal dialog has the keyboard.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::ALT | Qt::Key_F4)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &CAVConvertDlg::closeRequested);
}

// Once ShowStopping has run, new texts are dropped, so a late progress update cannot overwrite
// "Stopping...".
void CAVConvertDlg::SetCurrentLine(const QString& text) {
    if (stopping)
        return;
    // The label holds only the shortened text, so the full one is kept for currentLine(). Eliding
    // in the middle leaves both the start of the line and its end, such as a file's extension,
    // readable.
    currentFull = text;
    currentText->setText(currentText->fontMetrics().elidedText(text, Qt::ElideMiddle, kLineWidth));
    currentText->setToolTip(text);
}

void CAVConvertDlg::SetTotalLine(const QString& text) {
    totalText->setText(text);
}

void CAVConvertDlg::SetCurrentPercent(int percent) {
    currentBar->setValue(percent);
}

void CAVConvertDlg::SetTotalPercent(int percent) {
    totalBar->setValue(percent);
}

void CAVConvertDlg::SetTimeLine(const QString& text) {
    timeText->setText(text);
}

// Emits nothing, so the owner can call it from its pauseToggled handler without a loop.
void CAVConvertDlg::SetPaused(bool pause) {
    paused = pause;
    pauseButton->setText(pause ? tr("Resume") : tr("Pause"));
    pauseButton->setToolTip(pause ? tr("Go on converting") : tr("Hold every file being converted"));
}

void CAVConvertDlg::ShowStopping() {
    // The text must be set before the flag, because SetCurrentLine ignores every call while
    // stopping is true.
    SetCurrentLine(tr("Stopping..."));
    stopping = true;
    stopButton->setEnabled(false);
    pauseButton->setEnabled(false);
}

QString CAVConvertDlg::timeLine() const {
    return timeText->text();
}

QString CAVConvertDlg::currentLine() const {
    return currentFull;
}

QString CAVConvertDlg::totalLine() const {
    return totalText->text();
}

int CAVConvertDlg::currentPercent() const {
    return currentBar->value();
}

int CAVConvertDlg::totalPercent() const {
    return totalBar->value();
}

void CAVConvertDlg::finish() {
    // Set before done(), so that a close event from here on goes to QDialog and is not turned into
    // another closeRequested.
    finishing = true;
    done(QDialog::Accepted);
}

// Each showing starts from the first look: the lines say "Converting...", the bars are
// empty and the power-off box is clear, and so is the owner's request with it.
void CAVConvertDlg::showEvent(QShowEvent* event) {
    // The flags are cleared first: after a stopped run SetCurrentLine would otherwise drop the
    // "Converting..." text below.
    finishing = false;
    stopping = false;
    stopButton->setEnabled(true);
    pauseButton->setEnabled(true);
    SetPaused(false);
    SetTimeLine(QString());
    SetCurrentLine(tr("Converting..."));
    SetTotalLine(tr("Converting..."));
    SetCurrentPercent(0);
    SetTotalPercent(0);
    shutdownBox->setChecked(false);
    // setChecked emits toggled only when the box was checked. This signal reaches the owner in
    // either case, so a request left from an earlier run is withdrawn.
    emit shutdownToggled(false);
    // The keys start on Stop: a stray Space must not ask for the machine to be powered off.
    stopButton->setFocus();
    QDialog::showEvent(event);
}

void CAVConvertDlg::keyPressEvent(QKeyEvent* event) {
    // A key that swallowClosingKey reports as handled ends here and QDialog never sees it.
    if (!swallowClosingKey(event))
        QDialog::keyPressEvent(event);
}

// The close box (or Alt+F4 through the window manager) is closing the program during the
// run: the owner asks; the dialog closes when the owner says the run is over.
void CAVConvertDlg::closeEvent(QCloseEvent* event) {
    if (finishing) {
        QDialog::closeEvent(event);
        return;
    }
    // Ignoring the event keeps the dialog open while the owner deals with the request.
    event->ignore();
    emit closeRequested();
}

// QDialog calls this for Escape, and its default would close the dialog. Left empty, it makes
// finish() the way to end the dialog.
void CAVConvertDlg::reject() {}

// The stopping flag is set by ShowStopping and not here, so the owner decides when the dialog
// changes to its stopping look.
void CAVConvertDlg::stop() {
    if (!stopping)
        emit stopPressed();
}
