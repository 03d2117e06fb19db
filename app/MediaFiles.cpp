// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaFiles.h"

#include "MediaExtensions.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

struct Filter {
    const char* description;
    const char* patterns; // nullptr: the media list's extensions (MediaExtensions.h)
    bool audioOnly = false;
};

// The Add dialog's filter list; the first entry is the active one.
constexpr Filter kFilters[] = {
    // "*" and not "*.*": on Linux "*.*" would hide files without a dot (README, track01).
    {"All files (*.*)", "*"},
    {"All audio files", nullptr, true},
    {"Advanced Audio Coding files(*.aac)", "*.aac"},
    {"Advanced Interchage File Format(*.aiff)", "*.aiff"},
    {"Audio Code 3 files(*.ac3)", "*.ac3"},
    {"Monkey's Audio Files(*.ape;*.cue)", "*.ape;*.cue"},
    {"Sun AU Format(*.au)", "*.au"},
    {"Free Loseless Audio Codec(*.flac)", "*.flac"},
    {"MP3 files(*.mp3)", "*.mp3"},
    {"Ogg Vorbis Audio Files(*.ogg)", "*.ogg"},
    {"Real Audio Files(*.ra;*.ram)", "*.ra;*.ram"},
    {"WAV Audio Files(*.wav)", "*.wav"},
    {"Window Media Audio Files(*.wma)", "*.wma"},
    {"CD Audio(*.cda)", "*.cda"},
    {"MPEG-4 Audio(*.m4a)", "*.m4a"},
    {"All media files", nullptr},
    {"Flash files (*.flv)", "*.flv"},
    {"Real Media Files(*.rm;*.rmvb)", "*.rm;*.rmvb"},
    {"QuickTime files(*.mov;*.qt)", "*.qt;*.mov"},
    {"AVI files(*.avi)", "*.avi"},
    {"MPEG files(*.mpg;*.mpeg)", "*.mpg;*.mpeg"},
    {"Unprotected VOB files(*.vob)", "*.vob"},
    {"VCD files(*.dat)", "*.dat"},
    {"Matroska Video files(*.mkv)", "*.mkv"},
    {"MP4 files(*.mp4;*.m4v)", "*.mp4;*.m4v"},
    {"3GP files(*.3gp;*.3g2;*.3gpp)", "*.3gp;*.3g2;*.3gpp"},
    {"Windows Media files(*.asf;*.wmv)", "*.asf;*.wmv"},
    {"MOD files(*.mod)", "*.mod"},
    {"TOD files(*.tod)", "*.tod"},
    {"High-Definition files(*.mts;*.ts;*.m2t)", "*.mts;*.ts;*.m2ts"},
    {"Digital Video files(*.dv)", "*.dv"},
    {"NUT files(*.nut)", "*.nut"},
    {"Raw H.264 video files(*.h264)", "*.h264"},
    {"Nullsoft Stream Video(*.nsv)", "*.nsv"},
};

QStringList patternsOf(const Filter& filter) {
    if (filter.patterns)
        return QString::fromLatin1(filter.patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList patterns;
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
        entries.append(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(filter.description),
                                                     patternsOf(filter).join(QLatin1Char(' '))));
    }
    return entries.join(QStringLiteral(";;"));
}

QStringList mediaFilePatterns() {
    return patternsOf(Filter{"", nullptr});
}

bool isMediaFileName(const QString& fileName) {
    static const QStringList extensions = [] {
        QStringList result;
        for (const QString& pattern : mediaFilePatterns())
            result.append(pattern.mid(1)); // "*.mp3" -> ".mp3"
        return result;
    }();
    for (const QString& extension : extensions)
        if (fileName.endsWith(extension, Qt::CaseInsensitive) && fileName.size() > extension.size())
            return true;
    return false;
}

QStringList expandDroppedPaths(const QStringList& paths) {
    QStringList result;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir()) {
            result.append(path);
            continue;
        }
        QStringList inside;
        QDirIterator it(path, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (isMediaFileName(it.fileName()))
                inside.append(file);
        }
        std::sort(inside.begin(), inside.end());
        result.append(inside);
    }
    return result;
}
