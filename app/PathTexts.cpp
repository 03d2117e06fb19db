// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathTexts.h"

#include "OutputName.h"

#include <QFile>

QString cleanedPath(const QString& path) {
    const bool networkPath = path.startsWith(QLatin1String("//"));
    QString result = networkPath ? QStringLiteral("//") : QString();
    const qsizetype from = networkPath ? 2 : 0;
    result.reserve(path.size());
    for (qsizetype i = from; i < path.size(); ++i) {
        result.append(path[i]);
        // A pair becomes one; scanning goes on after the pair, so pairs never overlap.
        if (path[i] == QLatin1Char('/') && i + 1 < path.size() && path[i + 1] == QLatin1Char('/'))
            ++i;
    }
    return result;
}

QString fileNameOfPath(const QString& path) {
    return QString::fromStdString(fileNameOf(path.toStdString()));
}

std::string localFileName(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
