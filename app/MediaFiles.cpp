// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaFiles.h"

#include "MediaExtensions.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Turns the list of media extensions into name patterns, and dropped paths into the flat list of
// files to add. A filter row without patterns of its own takes them from mediaExtensions(), as do
// the general pattern list and the file name test, so a change there reaches them together.
// Expanding a drop does not go by names: files found in a folder are passed on with that folder as
// their root, by which FileAdder tells found files from named ones.
struct Filter {
    const char* description;
    const char* patterns; // nullptr: the media list's extensions (MediaExtensions.h)
    bool audioOnly = false;
};

// The Add dialog's filter list; the first entry is the active one.
constexpr Filter kFilters[] = {
    // "*" and not "*.*": on Linux "*.*" would hide files without a dot (README, track01).
    {QT_TRANSLATE_NOOP("MediaFiles", "All files (*.*)"), "*"},
    {QT_TRANSLATE_NOOP("MediaFiles", "All audio files"), nullptr, true},
    {QT_TRANSLATE_NOOP("MediaFiles", "Advanced Audio Coding files(*.aac)"), "*.aac"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Advanced Interchange File Format(*.aiff)"), "*.aiff"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Audio Code 3 files(*.ac3)"), "*.ac3"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Monkey's Audio Files(*.ape;*.cue)"), "*.ape;*.cue"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Sun AU Format(*.au)"), "*.au"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Free Lossless Audio Codec(*.flac)"), "*.flac"},
    {QT_TRANSLATE_NOOP("MediaFiles", "MP3 files(*.mp3)"), "*.mp3"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Ogg Vorbis Audio Files(*.ogg)"), "*.ogg"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Real Audio Files(*.ra;*.ram)"), "*.ra;*.ram"},
    {QT_TRANSLATE_NOOP("MediaFiles", "WAV Audio Files(*.wav)"), "*.wav"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Windows Media Audio Files(*.wma)"), "*.wma"},
    {QT_TRANSLATE_NOOP("MediaFiles", "CD Audio(*.cda)"), "*.cda"},
    {QT_TRANSLATE_NOOP("MediaFiles", "MPEG-4 Audio(*.m4a)"), "*.m4a"},
    {QT_TRANSLATE_NOOP("MediaFiles", "All media files"), nullptr},
    {QT_TRANSLATE_NOOP("MediaFiles", "Flash files (*.flv)"), "*.flv"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Real Media Files(*.rm;*.rmvb)"), "*.rm;*.rmvb"},
    {QT_TRANSLATE_NOOP("MediaFiles", "QuickTime files(*.mov;*.qt)"), "*.qt;*.mov"},
    {QT_TRANSLATE_NOOP("MediaFiles", "AVI files(*.avi)"), "*.avi"},
    {QT_TRANSLATE_NOOP("MediaFiles", "MPEG files(*.mpg;*.mpeg)"), "*.mpg;*.mpeg"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Unprotected VOB files(*.vob)"), "*.vob"},
    {QT_TRANSLATE_NOOP("MediaFiles", "VCD files(*.dat)"), "*.dat"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Matroska Video files(*.mkv)"), "*.mkv"},
    {QT_TRANSLATE_NOOP("MediaFiles", "MP4 files(*.mp4;*.m4v)"), "*.mp4;*.m4v"},
    {QT_TRANSLATE_NOOP("MediaFiles", "3GP files(*.3gp;*.3g2;*.3gpp)"), "*.3gp;*.3g2;*.3gpp"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Windows Media files(*.asf;*.wmv)"), "*.asf;*.wmv"},
    {QT_TRANSLATE_NOOP("MediaFiles", "MOD files(*.mod)"), "*.mod"},
    {QT_TRANSLATE_NOOP("MediaFiles", "TOD files(*.tod)"), "*.tod"},
    {QT_TRANSLATE_NOOP("MediaFiles", "High-Definition files(*.mts;*.ts;*.m2t)"),
     "*.mts;*.ts;*.m2ts"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Digital Video files(*.dv)"), "*.dv"},
    {QT_TRANSLATE_NOOP("MediaFiles", "NUT files(*.nut)"), "*.nut"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Raw H.264 video files(*.h264)"), "*.h264"},
    {QT_TRANSLATE_NOOP("MediaFiles", "Nullsoft Stream Video(*.nsv)"), "*.nsv"},
};

// A row's own patterns win, and audioOnly then plays no part: "*.ape;*.cue" gives "*.ape" and
// "*.cue".
QStringList patternsOf(const Filter& filter) {
    if (filter.patterns)
        return QString::fromLatin1(filter.patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList patterns;
    // An audio-only row keeps just the entries marked as audio; otherwise the whole list is taken.
    for (const MediaExtension& entry : mediaExtensions())
        if (entry.audio || !filter.audioOnly)
            patterns.append(QStringLiteral("*.") + QLatin1String(entry.extension));
    return patterns;
}

} // namespace

QString addDialogFilter() {
    QStringList entries;
    for (const Filter& filter : kFilters) {
        // Qt reads the patterns from the last parenthesised group; the dialog hides that
        // group and shows the description as it stands.
        entries.append(QStringLiteral("%1 (%2)").arg(
            QCoreApplication::translate("MediaFiles", filter.description),
            patternsOf(filter).join(QLatin1Char(' '))));
    }
    // Qt separates filters by two semicolons. An untranslated entry reads "MP3 files(*.mp3)
    // (*.mp3)", the last group being the one in force.
    return entries.join(QStringLiteral(";;"));
}

QStringList mediaFilePatterns() {
    // With null patterns and audioOnly left false, this is the same list as the "All media files"
    // row.
    return patternsOf(Filter{"", nullptr});
}

bool isMediaFileName(const QString& fileName) {
    // Built on the first call and kept, since the name test may run for many files.
    static const QStringList extensions = [] {
        QStringList result;
        for (const QString& pattern : mediaFilePatterns())
            result.append(pattern.mid(1)); // "*.mp3" -> ".mp3"
        return result;
    }();
    // The dot is part of the extension, and something must stand before it: "a.MP3" passes, while
    // "mp3" and a bare ".mp3" do not.
    for (const QString& extension : extensions)
        if (fileName.endsWith(extension, Qt::CaseInsensitive) && fileName.size() > extension.size())
            return true;
    return false;
}

// The empty root marks a file as named by the user. Nothing is merged here, so a path given twice
// is listed twice.
QList<AddedFile> filesOnTheirOwn(const QStringList& paths) {
    QList<AddedFile> files;
    files.reserve(paths.size());
    for (const QString& path : paths)
        files.append({path, QString()});
    return files;
}

QList<AddedFile> expandDroppedPaths(const QStringList& paths) {
    QList<AddedFile> result;
    // Device and inode together identify a file, as inode numbers repeat across file systems. Two
    // links to one file therefore count once.
    std::set<std::pair<dev_t, ino_t>> seen;
    // A name that cannot be read is kept as it is: its add says why.
    const auto firstTime = [&seen](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) != 0 ||
               seen.insert({info.st_dev, info.st_ino}).second;
    };
    // The first mention wins: with /m/a.mp3 dropped before /m, that file keeps its empty root and
    // the folder adds only the others.
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir()) {
            if (firstTime(path))
                result.append({path, QString()});
            continue;
        }
        QStringList inside;
        // Linked folders are not entered, which also avoids endless loops, and hidden files are
        // left out because QDir::Hidden is not asked for.
        QDirIterator it(path, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (it.hasNext())
            inside.append(it.next());
        // The iterator promises no order, so sorting makes the rows repeatable. It compares plain
        // text: "10.mp3" comes before "2.mp3".
        std::sort(inside.begin(), inside.end());
        // A trailing slash goes, so "/music/" and "/music" give the same root.
        const QString root = QDir::cleanPath(path);
        for (const QString& file : inside)
            if (firstTime(file))
                result.append({file, root});
    }
    return result;
}
