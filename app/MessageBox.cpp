#include "MessageBox.h"

#include <QMessageBox>

namespace {
MessageRecorder* activeRecorder = nullptr;
} // namespace

void showMessage(QWidget* parent, const QString& text, MessageIcon icon) {
    if (activeRecorder) {
        activeRecorder->messages.append({text, icon});
        if (activeRecorder->whileShown)
            activeRecorder->whileShown(activeRecorder->messages.last());
        return;
    }
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QStringLiteral("Sorvanta"), text, QMessageBox::Ok, parent);
    box.setProperty("sorvantaMessage", true);
    box.exec();
}

MessageRecorder::MessageRecorder() : previous(activeRecorder) {
    activeRecorder = this;
}

MessageRecorder::~MessageRecorder() {
    activeRecorder = previous;
}

QStringList MessageRecorder::texts() const {
    QStringList result;
    for (const Message& m : messages)
        result.append(m.text);
    return result;
}
