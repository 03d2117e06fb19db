// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartFiles.h"

#include "CMorvaneDlg.h"

#include <QDir>
#include <QTimer>
#include <QUrl>

// Turns the program's arguments into clean absolute paths and queues them for the window; whether
// a file exists is not checked here.
QStringList filesFromArguments(const QStringList& arguments) {
    QStringList files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.isEmpty())
            continue;
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        files.append(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    }
    return files;
}

void addFilesAtStart(CMorvaneDlg& window, const QStringList& files) {
    if (files.isEmpty())
        return;
    // The list is captured by copy because the caller's may be gone when the timer fires.
    QTimer::singleShot(0, &window, [&window, files] { window.addFiles(files); });
}
