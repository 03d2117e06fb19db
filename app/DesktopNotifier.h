// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the desktop hears of a run: a notification when it ends while nobody looks at the
// window (freedesktop Notifications), and the progress on the program's task bar entry
// (the com.canonical.Unity.LauncherEntry signal that Plasma, Dock and Dash to Dock read).
// Both over the session's D-Bus; where no such service runs nothing happens. Tests install
// a RecordingDesktopNotifier.

#include "Replaceable.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QString>

class DesktopNotifier : public Replaceable<DesktopNotifier> {
  public:
    virtual ~DesktopNotifier() = default;
    virtual void notify(const QString& title, const QString& body) = 0;
    // The share done (0..1) on the task bar entry; `visible` false takes it away.
    virtual void showProgress(double fraction, bool visible) = 0;

    static DesktopNotifier& system();
};

// The notifier on `bus` (the system one is on the session bus).
class DBusDesktopNotifier : public DesktopNotifier {
  public:
    explicit DBusDesktopNotifier(const QDBusConnection& bus);
    void notify(const QString& title, const QString& body) override;
    void showProgress(double fraction, bool visible) override;

  private:
    QDBusConnection bus;
};

// The Notify call and the launcher entry's Update signal, as they go on the bus.
QDBusMessage notifyMessage(const QString& title, const QString& body);
QDBusMessage launcherEntryMessage(double fraction, bool visible);

class RecordingDesktopNotifier : public Replacement<DesktopNotifier> {
  public:
    struct Note {
        QString title;
        QString body;
    };
    void notify(const QString& title, const QString& body) override;
    void showProgress(double fraction, bool visible) override;

    QList<Note> notes;
    QList<double> progress; // every share shown, in order
    bool progressVisible = false;
};
