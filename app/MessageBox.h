// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message the program shows goes through showMessage: a modal box with one OK button
// and the program's name as its caption. Tests install a MessageRecorder, which takes the
// messages instead of showing boxes.

#include "Replaceable.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

enum class MessageIcon { None, Warning };

void showMessage(QWidget* parent, const QString& text, MessageIcon icon = MessageIcon::None);
// A question with Yes and No (No the default), through the same sink; true for Yes.
bool askQuestion(QWidget* parent, const QString& text);

// Where showMessage sends a message: the system's box unless a recorder is installed.
class MessageSink : public Replaceable<MessageSink> {
  public:
    virtual ~MessageSink() = default;
    virtual void show(QWidget* parent, const QString& text, MessageIcon icon) = 0;
    virtual bool ask(QWidget* parent, const QString& text) = 0;

    static MessageSink& system();
};

// While one exists, showMessage records instead of showing; recorders nest.
class MessageRecorder : public Replacement<MessageSink> {
  public:
    struct Message {
        QString text;
        MessageIcon icon;
    };

    void show(QWidget* parent, const QString& text, MessageIcon icon) override;
    // Records the question and answers `answer`.
    bool ask(QWidget* parent, const QString& text) override;

    QList<Message> messages;
    QStringList questions;
    bool answer = true;
    // Runs after each message is recorded, while the box would be up (a user reading it).
    std::function<void(const Message&)> whileShown;
    QStringList texts() const;
};
