// SPDX-License-Identifier: GPL-3.0-or-later
// The one media list against the desktop's MIME database (shared-mime-info), and the places
// it serves: the Add dialog's patterns, a dropped folder, the built desktop file.

#include "MediaExtensions.h"
#include "MediaFiles.h"
#include "MediaFixture.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

QStringList typeNamesForFileName(const QString& fileName) {
    QStringList names;
    for (const QMimeType& type : QMimeDatabase().mimeTypesForFileName(fileName))
        names.append(type.name());
    return names;
}

QStringList desktopFileMimeTypes() {
    QFile file(QStringLiteral(DESKTOP_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << DESKTOP_FILE;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("MimeType="))
            return QString::fromUtf8(line.mid(9)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return {};
}

} // namespace

// Each extension lists a name the desktop gives it (an alias or an unknown name alone
// would never match a file); every other name is an alias of one, or the name another
// release's MIME database gives (unknown to this one).
TEST(MediaList, NamesTheDesktopsOwnTypeOfEachExtension) {
    const QMimeDatabase database;
    for (const MediaExtension& entry : mediaExtensions()) {
        const QString fileName = QStringLiteral("x.") + QLatin1String(entry.extension);
        const QStringList known = typeNamesForFileName(fileName);
        const std::vector<std::string> listed = mimeTypesOf(entry);
        const bool namesOne =
            known.isEmpty() || std::any_of(listed.begin(), listed.end(), [&](auto& name) {
                return known.contains(QString::fromStdString(name));
            });
        EXPECT_TRUE(namesOne) << entry.extension << " is " << known.join(',').toStdString();
        for (const std::string& typeName : listed) {
            const QMimeType type = database.mimeTypeForName(QString::fromStdString(typeName));
            if (type.isValid())
                EXPECT_TRUE(known.contains(type.name()))
                    << entry.extension << " is " << known.join(',').toStdString() << ", not "
                    << typeName;
            else
                EXPECT_GT(listed.size(), 1u) << typeName << " is not known";
        }
        if (*entry.mimeTypes == '\0') {
            EXPECT_TRUE(known.isEmpty())
                << entry.extension << " is " << known.join(',').toStdString();
        }
    }
}

// The built desktop file offers to open every sound-only extension, and no video.
TEST(MediaList, TheDesktopFileOpensEveryAudioExtensionAndNoVideo) {
    const QStringList listed = desktopFileMimeTypes();
    ASSERT_FALSE(listed.isEmpty());
    for (const QString& type : listed)
        EXPECT_TRUE(type.startsWith(QLatin1String("audio/"))) << type.toStdString();
    for (const MediaExtension& entry : mediaExtensions()) {
        const QString fileName = QStringLiteral("x.") + QLatin1String(entry.extension);
        const QStringList audioTypes =
            typeNamesForFileName(fileName).filter(QRegularExpression(QStringLiteral("^audio/")));
        if (!entry.audio || audioTypes.isEmpty())
            continue;
        bool opened = false;
        for (const QString& type : audioTypes)
            opened = opened || listed.contains(type);
        EXPECT_TRUE(opened) << entry.extension;
    }
    EXPECT_TRUE(listed.contains(QStringLiteral("audio/x-opus+ogg")));
    EXPECT_FALSE(listed.contains(QStringLiteral("audio/opus")));
}

// A file one of the Add dialog's entries shows is a media file for a dropped folder too.
TEST(MediaList, EveryPatternOfTheAddDialogIsAMediaFileName) {
    const QStringList entries = addDialogFilter().split(QStringLiteral(";;"));
    ASSERT_GT(entries.size(), 2);
    for (const QString& entry : entries) {
        const QString patterns = entry.section(QLatin1Char('('), -1).chopped(1);
        for (const QString& pattern : patterns.split(QLatin1Char(' '))) {
            if (pattern == QLatin1String("*"))
                continue;
            ASSERT_TRUE(pattern.startsWith(QLatin1String("*."))) << entry.toStdString();
            EXPECT_TRUE(isMediaFileName(QStringLiteral("a") + pattern.mid(1)))
                << pattern.toStdString();
        }
    }
    EXPECT_TRUE(entries[1].contains(QLatin1String("*.opus")));
    EXPECT_FALSE(entries[1].contains(QLatin1String("*.mkv")));
}

// A dropped folder brings all its files, whatever their names: the probe judges them by
// their content and leaves out what is not media.
TEST(MediaList, ADroppedFolderBringsEveryFileOnceForItsContentToDecide) {
    const fixture::TempFolder folder;
    const fixture::TempFolder beside;
    const QStringList names = {"a.opus", "b.oga", "c.aif",     "cover.jpg", "d.wv",
                               "e.webm", "f.MKA", "notes.txt", "track01"};
    for (const QString& name : names)
        std::ofstream(folder.file(name.toStdString())) << "x";
    std::ofstream(beside.file("single.flac")) << "x";
    const QString root = QString::fromStdString(folder.path().string());
    // Each file keeps the dropped folder as its root, also when the drop named it with a
    // trailing "/"; a file dropped beside the folder has none; a file the drop reaches
    // again comes once.
    QList<AddedFile> expected;
    for (const QString& name : names)
        expected.append({root + QLatin1Char('/') + name, root});
    const QString single = QString::fromStdString(beside.file("single.flac"));
    expected.append({single, QString()});
    QList<AddedFile> found = expandDroppedPaths(
        {root + QLatin1Char('/'), single, root + QStringLiteral("/notes.txt"), root, single});
    for (AddedFile& file : found)
        file.path = QDir::cleanPath(file.path);
    EXPECT_EQ(found, expected);
}
