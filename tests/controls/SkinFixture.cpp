// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinFixture.h"

#include <QFile>
#include <QProcess>
#include <QResource>

// Serves in-memory images as a binary Qt resource. Images gathered by id are written as PNG files
// to a temporary folder, listed in a .qrc file, compiled by rcc and registered, with a text
// describing the first step that fails. The output path is stored only after registration
// succeeds, so the destructor unregisters just what was registered, and does so before the folder
// member is destroyed.
SkinFixture::~SkinFixture() {
    if (!resourceFile.isEmpty())
        QResource::unregisterResource(resourceFile);
}

SkinFixture& SkinFixture::add(int id, const QImage& image) {
    // Adding an id again replaces its earlier picture.
    images[id] = image;
    return *this;
}

QString SkinFixture::install() {
    if (!folder.isValid())
        return QStringLiteral("no temporary folder");
    QString qrc = QStringLiteral("<RCC><qresource prefix=\"/skin\">\n");
    for (const auto& [id, image] : images) {
        const QString name = QStringLiteral("%1.png").arg(id);
        if (!image.save(folder.filePath(name), "PNG"))
            return QStringLiteral("cannot write ") + name;
        qrc += QStringLiteral("<file>%1</file>\n").arg(name);
    }
    qrc += QStringLiteral("</qresource></RCC>\n");
    QFile qrcFile(folder.filePath(QStringLiteral("fixture.qrc")));
    if (!qrcFile.open(QIODevice::WriteOnly) || qrcFile.write(qrc.toUtf8()) < 0)
        return QStringLiteral("cannot write the resource list");
    // Closing flushes the list to disk before rcc reads it.
    qrcFile.close();

    const QString output = folder.filePath(QStringLiteral("fixture.rcc"));
    QProcess rcc;
    rcc.setWorkingDirectory(folder.path());
    rcc.start(QStringLiteral(SORVANTA_RCC),
              {QStringLiteral("--binary"), qrcFile.fileName(), QStringLiteral("-o"), output});
    // False also when rcc never started or ran past 30 seconds.
    if (!rcc.waitForFinished(30000) || rcc.exitStatus() != QProcess::NormalExit ||
        rcc.exitCode() != 0)
        return QStringLiteral("rcc failed: ") + QString::fromLocal8Bit(rcc.readAllStandardError());
    if (!QResource::registerResource(output))
        return QStringLiteral("cannot register ") + output;
    resourceFile = output;
    return {};
}

QImage solidImage(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}
