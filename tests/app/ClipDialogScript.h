// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scripted answers to the clip dialog the window opens: the tests act from inside its modal
// loop, one answer per opening.

#include "CClipDialog.h"
#include "ControlIds.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

inline void press(QWidget* dialog, int id) {
    QWidget* w = controlById<QWidget>(dialog, id);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Answers each clip dialog that opens, one answer per opening, from inside its modal loop.
class DialogScript {
  public:
    using Answer = std::function<void(CClipDialog*)>;
    explicit DialogScript(std::vector<Answer> answers) : answers(std::move(answers)) {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }
    // The end text each dialog showed when it opened, in order.
    QStringList shownEnds;

  private:
    void poll() {
        auto* dialog = qobject_cast<CClipDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == last || !dialog->isVisible() || next >= answers.size())
            return;
        last = dialog;
        shownEnds.append(controlById<QLabel>(dialog, CClipDialog::kEndText)->text());
        answers[next++](dialog);
    }

    std::vector<Answer> answers;
    std::size_t next = 0;
    // Each opening may reuse the address of the one before; a guarded pointer tells them apart.
    QPointer<CClipDialog> last;
    QTimer timer;
};
