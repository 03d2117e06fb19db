// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramOptions.h"

#include "Translations.h"

#include <QCoreApplication>
#include <QTextStream>

#include <string_view>

// Scans every argument before answering, so an option counts even after file names; anything
// unrecognised is left for the normal start. The early return comes before the core application is
// built, since Qt allows only one application object at a time.
std::optional<int> answerProgramOptions(int argc, char** argv) {
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        help = help || argument == "-h" || argument == "--help";
        version = version || argument == "-v" || argument == "--version";
    }
    if (!help && !version)
        return std::nullopt;

    QTextStream out(stdout);
    // Version wins when both are asked for: "--help --version" prints just the version line,
    // untranslated.
    if (version) {
        out << "sorvanta " SORVANTA_VERSION "\n";
        return 0;
    }
    // A core application is enough to read the translations; it needs no display.
    QCoreApplication application(argc, argv);
    // Must precede translate(), which otherwise returns the English source text.
    installTranslations(application);
    out << QCoreApplication::translate(
               "ProgramOptions",
               "Usage: sorvanta [FILE...]\n"
               "Converts the sound of audio and video files to MP3, WMA, AAC, Opus, Ogg Vorbis, "
               "FLAC or WAV. Each FILE is added to the task list.\n"
               "\n"
               "Options:\n"
               "  -h, --help     show this text\n"
               "  -v, --version  show the version\n")
        << Qt::flush;
    return 0;
}
