// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotifier.h"

#include <QDBusConnectionInterface>
#include <QStringList>
#include <QVariantMap>

namespace {

// Builds the two D-Bus messages that tell the desktop about a run, and either sends them or
// records the values. On the bus, a notification goes out as a method call once the notification
// service is seen to be registered, while progress goes out as a signal whenever the bus is
// connected. The recording notifier touches no bus and keeps what it is given.
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
// The name the desktop knows the program by: its .desktop file.
const QString kDesktopEntry = QStringLiteral("org.sorvanta.sorvanta");
// A notification the user has not dismissed goes after this long.
constexpr int kNotificationMs = 10000;

} // namespace

QDBusMessage notifyMessage(const QString& title, const QString& body) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        kNotifications, QStringLiteral("/org/freedesktop/Notifications"), kNotifications,
        QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), kDesktopEntry);
    // Notify reads its arguments by position and type, so 0u must stay unsigned; zero means that
    // no earlier notification is replaced, and the empty list offers no action buttons.
    message << QStringLiteral("Sorvanta") << 0u << kDesktopEntry << title << body << QStringList()
            << hints << kNotificationMs;
    return message;
}

QDBusMessage launcherEntryMessage(double fraction, bool visible) {
    QDBusMessage message = QDBusMessage::createSignal(
        QStringLiteral("/org/sorvanta/sorvanta/LauncherEntry"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), fraction);
    properties.insert(QStringLiteral("progress-visible"), visible);
    message << QStringLiteral("application://") + kDesktopEntry + QStringLiteral(".desktop")
            << properties;
    return message;
}

DesktopNotifier& DesktopNotifier::system() {
    static DBusDesktopNotifier notifier(QDBusConnection::sessionBus());
    return notifier;
}

DBusDesktopNotifier::DBusDesktopNotifier(const QDBusConnection& bus) : bus(bus) {}

void DBusDesktopNotifier::notify(const QString& title, const QString& body) {
    if (!bus.isConnected())
        return;
    const QDBusConnectionInterface* names = bus.interface();
    if (!names || !names->isServiceRegistered(kNotifications).value())
        return;
    // The answer (the notification's number) is of no use; the window does not wait for it.
    bus.call(notifyMessage(title, body), QDBus::NoBlock);
}

void DBusDesktopNotifier::showProgress(double fraction, bool visible) {
    // A signal needs no receiver, so there is no service to look for first.
    if (bus.isConnected())
        bus.send(launcherEntryMessage(fraction, visible));
}

void RecordingDesktopNotifier::notify(const QString& title, const QString& body) {
    notes.append({title, body});
}

void RecordingDesktopNotifier::showProgress(double fraction, bool visible) {
    // The fraction of a hiding call is dropped: (0.5, true) and then (0, false) leave only 0.5 in
    // the list.
    if (visible)
        progress.append(fraction);
    progressVisible = visible;
}
