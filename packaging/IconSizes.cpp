// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program icon (skin picture 266) in the desktop's icon sizes, as the hicolor
// theme lays them out: OUTPUT/<n>x<n>/apps/sorvanta.png.

#include "SkinImage.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QTextStream>

int main(int argc, char** argv) {
    // Wrong usage exits with 2 and a failure during the work with 1, so a build script can tell
    // them apart.
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: sorvanta-icon-sizes OUTPUT_FOLDER\n";
        return 2;
    }
    const QImage icon = skinImage(266);
    if (icon.isNull()) {
        err << "the program icon is missing from the skin\n";
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // One arg call fills both %1 marks: size 48 gives "48x48/apps".
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = out.filePath(folder + QStringLiteral("/sorvanta.png"));
        const QImage scaled = icon.width() == size ? icon
                                                   : icon.scaled(size, size, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation);
        // The folder has to exist before save, which does not create it; mkpath also succeeds when
        // it is already there, so the tool can be run again. The first failure stops the loop, and
        // sizes already written stay.
        if (!out.mkpath(folder) || !scaled.save(path, "PNG")) {
            err << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
