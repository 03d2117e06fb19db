// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop notifier on a private session bus of its own: nothing is sent where no
// notification service runs; with one, the Notify call and the launcher entry's signal
// arrive as the desktop reads them.

#include "DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

// A notification service that records what it is told.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    QStringList summaries;
    QStringList bodies;
    QVariantMap hints;

  public slots:
    // Qt derives the D-Bus signature from these parameter types, so they have to stay in the order
    // and types of the standard Notify call even where the test ignores the argument. The return
    // value stands for the notification's id.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap& hintsGiven, int) {
        summaries.append(summary);
        bodies.append(body);
        // Replaced rather than appended: after several calls this holds the hints of the latest
        // one, while the two lists keep every call.
        hints = hintsGiven;
        return 1;
    }
};

// Records the launcher signal. Both lists grow in the same call, so one index names the entry and
// the properties of the same update.
class LauncherListener : public QObject {
    Q_OBJECT

  public:
    QStringList entries;
    QList<QVariantMap> updates;

  public slots:
    void Update(const QString& entry, const QVariantMap& properties) {
        entries.append(entry);
        updates.append(properties);
    }
};

// A dbus-daemon of the test's own, ended with the object.
class PrivateBus {
  public:
    PrivateBus() {
        // The daemon prints its address to standard output, descriptor 1, where readLine picks it
        // up. Without --nofork it could detach, and kill() in the destructor would no longer reach
        // it.
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (daemon.waitForStarted() && daemon.waitForReadyRead(10000))
            address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        // Waiting after the kill lets the process end before its QProcess member is destroyed.
        daemon.kill();
        daemon.waitForFinished();
    }
    QString address;

  private:
    QProcess daemon;
};

} // namespace

TEST(DesktopNotifier, TellsTheDesktopOnlyWhereItListens) {
    // A package build root has no dbus-daemon unless the build asks for it.
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
        GTEST_SKIP() << "no dbus-daemon for a session bus of the test's own";
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection program = QDBusConnection::connectToBus(bus.address, "program");
    QDBusConnection desktop = QDBusConnection::connectToBus(bus.address, "desktop");
    ASSERT_TRUE(program.isConnected());
    ASSERT_TRUE(desktop.isConnected());
    DBusDesktopNotifier notifier(program);

    LauncherListener launcher;
    ASSERT_TRUE(desktop.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry", "Update",
                                &launcher, SLOT(Update(QString, QVariantMap))));
    // No notification service yet: nothing is called, nothing waits.
    notifier.notify("Conversion finished", "nobody hears this");

    NotificationService service;
    ASSERT_TRUE(desktop.registerObject("/org/freedesktop/Notifications", &service,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(desktop.registerService("org.freedesktop.Notifications"));
    notifier.notify("Conversion finished", "3 completed in 8 s.");
    notifier.showProgress(0.42, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.summaries.isEmpty(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !launcher.updates.isEmpty(); }, 10000));
    EXPECT_EQ(service.summaries, QStringList({"Conversion finished"}));
    EXPECT_EQ(service.bodies, QStringList({"3 completed in 8 s."}));
    EXPECT_EQ(service.hints.value("desktop-entry").toString(), "org.sorvanta.sorvanta");
    ASSERT_EQ(launcher.updates.size(), 1);
    EXPECT_EQ(launcher.entries[0], "application://org.sorvanta.sorvanta.desktop");
    EXPECT_DOUBLE_EQ(launcher.updates[0].value("progress").toDouble(), 0.42);
    EXPECT_TRUE(launcher.updates[0].value("progress-visible").toBool());

    QDBusConnection::disconnectFromBus("program");
    QDBusConnection::disconnectFromBus("desktop");
}

#include "DesktopNotifierTest.moc"
