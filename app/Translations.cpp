// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Loads the translation that fits the user's locale, first Qt's and then the program's, and
// installs each one found. The application owns an installed translator; one that loads nothing is
// deleted. Qt asks the latest installed first, so the program's texts win.
void install(QCoreApplication& application, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&application);
    // QLocale() follows the system's locale and the user's list of languages (LANGUAGE).
    if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
        application.installTranslator(translator);
    else
        delete translator;
}

} // namespace

void installTranslations(QCoreApplication& application) {
    install(application, QStringLiteral("qt"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    install(application, QStringLiteral("sorvanta"),
            QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
}
