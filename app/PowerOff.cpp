// SPDX-License-Identifier: GPL-3.0-or-later
#include "PowerOff.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>

namespace {
class LogindPowerOff : public PowerOff {
  public:
    void request() override {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
        // The argument is "interactive": logind may ask for authorisation if it needs to.
        call << true;
        QDBusConnection::systemBus().asyncCall(call);
    }
};
} // namespace

PowerOff& PowerOff::system() {
    static LogindPowerOff powerOff;
    return powerOff;
}
