// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinImage.h"

#include <QFile>
#include <QString>

QImage skinImage(int id) {
    const QString path = QStringLiteral(":/skin/%1.png").arg(id);
    // Checking first keeps the image reader from warning about ids that are simply absent.
    if (!QFile::exists(path))
        return {};
    return QImage(path);
}

QPixmap skinPixmap(int id) {
    const QImage image = skinImage(id);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}
