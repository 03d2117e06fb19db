// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QtEndian>

#include <optional>

#include <unistd.h>

namespace {

// What the listening instance answers once it has the files.
constexpr char kTaken = 'k';
// A hand-over is a list of paths: more than this is not a file manager's.
constexpr qint64 kMostBytes = 16 * 1024 * 1024;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// A socket another user made in a shared folder is never taken for this user's window.
bool ownedByAnother(const QString& name) {
    const QFileInfo socket(name);
    return socket.isAbsolute() && socket.exists() && socket.ownerId() != ::getuid();
}

// True when an instance is listening on `name` (it takes a connection).
bool someoneListens(const QString& name) {
    if (ownedByAnother(name))
        return true;
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(500);
}

// The list of paths a message holds; nothing when it holds no such list. Read piece by piece
// rather than with QDataStream's list reader, which sets aside room for whatever count or
// length the bytes claim before it reads them.
std::optional<QStringList> pathsIn(const QByteArray& message) {
    QDataStream in(message);
    in.setVersion(kStreamVersion);
    QIODevice* bytes = in.device();
    quint32 count = 0;
    in >> count;
    // Each path takes at least the four bytes of its length.
    if (in.status() != QDataStream::Ok || count > bytes->bytesAvailable() / 4)
        return std::nullopt;
    QStringList paths;
    paths.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const QByteArray head = bytes->peek(4);
        if (head.size() < 4)
            return std::nullopt;
        const quint32 length = qFromBigEndian<quint32>(head.constData());
        if (length != 0xffffffffu && length > bytes->bytesAvailable() - 4)
            return std::nullopt;
        QString path;
        in >> path;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        paths.append(path);
    }
    return in.atEnd() ? std::optional<QStringList>(paths) : std::nullopt;
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), name(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::sessionServerName() {
    // A session is a display: two logins of one user on two displays get a window each.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QGuiApplication::platformName();
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QString file = QStringLiteral("sorvanta-%1.socket").arg(display);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(file);
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("sorvanta-%1-%2").arg(::getuid()).arg(file));
}

bool SingleInstance::handOver(const QStringList& files, int timeoutMs) {
    if (ownedByAnother(name))
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << files;
    QDataStream(&socket) << qint64(message.size());
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The other instance may be busy (a modal box): wait for its word that it has them.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}

bool SingleInstance::listen() {
    if (server)
        return server->isListening();
    server = new QLocalServer(this);
    // No access options: with them Qt puts the socket in place by renaming, over the socket
    // of an instance listening already. The runtime folder (or the socket's own mode, made
    // under the umask) keeps other users out.
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
    if (server->listen(name))
        return true;
    // A socket nobody listens on was left by an instance that ended; one that answers
    // belongs to an instance that started at the same moment as this one.
    if (server->serverError() == QAbstractSocket::AddressInUseError && !someoneListens(name) &&
        QLocalServer::removeServer(name) && server->listen(name))
        return true;
    return false;
}

bool SingleInstance::isListening() const {
    return server && server->isListening();
}

// Each connection is read as its bytes come (the window goes on meanwhile); a message that
// is not a list of paths is dropped.
void SingleInstance::takeConnection() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->property("done").toBool())
                return;
            qint64 size = -1;
            if (socket->bytesAvailable() < qint64(sizeof size))
                return;
            QDataStream(socket->peek(sizeof size)) >> size;
            if (size < 0 || size > kMostBytes) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < qint64(sizeof size) + size)
                return;
            socket->read(sizeof size);
            const std::optional<QStringList> files = pathsIn(socket->read(size));
            if (!files) {
                socket->abort();
                return;
            }
            socket->setProperty("done", true);
            socket->putChar(kTaken);
            socket->flush();
            emit filesHandedOver(*files);
        });
    }
}
