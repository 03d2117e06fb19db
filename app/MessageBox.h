#pragma once
// Every message the program shows goes through showMessage: a modal box with one OK button
// and the program's name as its caption. Tests install a MessageRecorder, which takes the
// messages instead of showing boxes.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

enum class MessageIcon { None, Warning };

void showMessage(QWidget* parent, const QString& text, MessageIcon icon = MessageIcon::None);

// While one exists, showMessage records instead of showing; recorders nest.
class MessageRecorder {
  public:
    struct Message {
        QString text;
        MessageIcon icon;
    };

    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QList<Message> messages;
    // Runs after each message is recorded, while the box would be up (a user reading it).
    std::function<void(const Message&)> whileShown;
    QStringList texts() const;

  private:
    friend void showMessage(QWidget*, const QString&, MessageIcon);
    MessageRecorder* previous;
};
