// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a folder, a file or a web address with the desktop's default handler. The
// program's windows open through DesktopOpener::current(); tests install a recorder.

#include "Replaceable.h"

#include <QList>
#include <QUrl>

class DesktopOpener : public Replaceable<DesktopOpener> {
  public:
    virtual ~DesktopOpener() = default;
    // True when the desktop took the request; the program does not report a refusal.
    virtual bool open(const QUrl& url) = 0;
    bool openLocalPath(const QString& path) { return open(QUrl::fromLocalFile(path)); }

    static DesktopOpener& system();
};

// Records what would have been opened; opens nothing.
class RecordingDesktopOpener : public Replacement<DesktopOpener> {
  public:
    bool open(const QUrl& url) override {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};
