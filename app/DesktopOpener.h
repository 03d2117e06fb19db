// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a folder, a file or a web address with the desktop's default handler. The
// program's windows open through DesktopOpener::current(); tests install a recorder.

#include "Replaceable.h"

#include <QList>
#include <QUrl>

class QWidget;

class DesktopOpener : public Replaceable<DesktopOpener> {
  public:
    virtual ~DesktopOpener() = default;
    // True when the desktop took the request (false where no program opens such a thing).
    virtual bool open(const QUrl& url) = 0;
    bool openLocalPath(const QString& path) { return open(QUrl::fromLocalFile(path)); }

    static DesktopOpener& system();
};

// Opens `folder` through the current opener; where the desktop cannot, the user is told so
// in a message over `window`.
void openFolderOrSay(const QString& folder, QWidget* window);

// Records what would have been opened; opens nothing.
class RecordingDesktopOpener : public Replacement<DesktopOpener> {
  public:
    bool open(const QUrl& url) override {
        opened.append(url);
        return answer;
    }
    QList<QUrl> opened;
    bool answer = true; // false: a desktop without a program to open anything
};
