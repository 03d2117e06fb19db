// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopOpener.h"

#include <QDesktopServices>

namespace {
// Passes each URL to QDesktopServices and returns its answer; system() shares one instance, made
// on first use.
class SystemDesktopOpener : public DesktopOpener {
  public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};
} // namespace

DesktopOpener& DesktopOpener::system() {
    static SystemDesktopOpener opener;
    return opener;
}
