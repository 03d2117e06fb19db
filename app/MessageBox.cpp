// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"

#include <QMessageBox>

namespace {
// Sends messages and questions to whichever sink is current: modal Qt boxes by default, or a
// recorder that stores the texts and returns a preset answer. Callers use the two free functions
// and need not know which sink replies.
class SystemMessageSink : public MessageSink {
  public:
    void show(QWidget* parent, const QString& text, MessageIcon icon) override {
        QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                        QStringLiteral("Sorvanta"), text, QMessageBox::Ok, parent);
        box.setProperty("sorvantaMessage", true);
        box.exec();
    }

    bool ask(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Sorvanta"), text,
                        QMessageBox::Yes | QMessageBox::No, parent);
        // Pressing Enter straight away therefore answers No, and so does Escape, which Qt maps to
        // the No button here.
        box.setDefaultButton(QMessageBox::No);
        box.setProperty("sorvantaMessage", true);
        return box.exec() == QMessageBox::Yes;
    }
};
} // namespace

MessageSink& MessageSink::system() {
    // Built on first use and shared by all later calls.
    static SystemMessageSink sink;
    return sink;
}

void showMessage(QWidget* parent, const QString& text, MessageIcon icon) {
    // The sink is looked up at each call, so a replacement takes effect from the next message on.
    MessageSink::current().show(parent, text, icon);
}

bool askQuestion(QWidget* parent, const QString& text) {
    return MessageSink::current().ask(parent, text);
}

bool MessageRecorder::ask(QWidget*, const QString& text) {
    questions.append(text);
    return answer;
}

void MessageRecorder::show(QWidget*, const QString& text, MessageIcon icon) {
    messages.append({text, icon});
    // The message is already in the list when the hook runs, so the hook can find it there.
    if (whileShown)
        whileShown(messages.last());
}

QStringList MessageRecorder::texts() const {
    QStringList result;
    for (const Message& m : messages)
        result.append(m.text);
    return result;
}
