// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"

#include <QMessageBox>

namespace {
class SystemMessageSink : public MessageSink {
  public:
    void show(QWidget* parent, const QString& text, MessageIcon icon) override {
        QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                        QStringLiteral("Sorvanta"), text, QMessageBox::Ok, parent);
        box.setProperty("sorvantaMessage", true);
        box.exec();
    }
};
} // namespace

MessageSink& MessageSink::system() {
    static SystemMessageSink sink;
    return sink;
}

void showMessage(QWidget* parent, const QString& text, MessageIcon icon) {
    MessageSink::current().show(parent, text, icon);
}

void MessageRecorder::show(QWidget*, const QString& text, MessageIcon icon) {
    messages.append({text, icon});
    if (whileShown)
        whileShown(messages.last());
}

QStringList MessageRecorder::texts() const {
    QStringList result;
    for (const Message& m : messages)
        result.append(m.text);
    return result;
}
