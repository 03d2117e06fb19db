// SPDX-License-Identifier: GPL-3.0-or-later
#include "PowerOffCountdown.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Shows a modal countdown whose one-second timer starts in the constructor. Each tick lowers the
// count and rewrites the label; reaching zero accepts the dialog, while Cancel rejects it, and
// confirm turns that outcome into a bool.
PowerOffCountdown::PowerOffCountdown(int seconds, QWidget* parent)
    : QDialog(parent), left(seconds), line(new QLabel(text(seconds), this)) {
    setWindowTitle(QStringLiteral("Sorvanta"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(line);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // With the focus here, a key press such as Space cancels the power-off.
    buttons->button(QDialogButtonBox::Cancel)->setFocus();
    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, &PowerOffCountdown::tick);
    timer.start();
}

QString PowerOffCountdown::text(int seconds) {
    return QCoreApplication::translate("PowerOffCountdown",
                                       "The computer will power off in %1 seconds.")
        .arg(seconds);
}

void PowerOffCountdown::tick() {
    --left;
    line->setText(text(left));
    // Starting from 3, the label shows 2, 1 and 0, and the dialog closes on the third tick.
    if (left <= 0) {
        timer.stop();
        accept();
    }
}

bool PowerOffCountdown::confirm(int seconds, QWidget* parent) {
    // Zero or a negative count means no waiting: it agrees at once without showing a box.
    if (seconds <= 0)
        return true;
    PowerOffCountdown box(seconds, parent);
    return box.exec() == QDialog::Accepted;
}
