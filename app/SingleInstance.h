// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One window per user session: the first start listens on a local socket of the session; a
// later start (a file manager's "Open with" on more files) hands its files to it there and
// ends, so the user never has two windows on top of each other. The socket's name is given
// by the caller: the program's is sessionServerName(), tests use names of their own.

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT

  public:
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket of this user's session on this display: in the user's runtime folder where
    // there is one, else in the temporary folder under the user's id.
    static QString sessionServerName();

    // Hands `files` (absolute paths; none: just come forward) to the instance listening,
    // waiting at most `timeoutMs` for it to take them. False when there is none (or it does
    // not answer): this start is the first. Needs no event loop.
    bool handOver(const QStringList& files, int timeoutMs = 3000);
    // Becomes the instance others hand over to; a socket left by an instance that ended
    // without closing it is taken over. False when another instance listens already (one
    // that started at the same moment: hand over to it) or the socket cannot be made (the
    // program then runs on its own).
    bool listen();
    bool isListening() const;

  signals:
    // Another start handed these files over (possibly none).
    void filesHandedOver(const QStringList& files);

  private:
    void takeConnection();

    QString name;
    QLocalServer* server = nullptr;
};
