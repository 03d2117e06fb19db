// SPDX-License-Identifier: GPL-3.0-or-later
// The translations the program installs for the user's language: its own, compiled into
// translations/ beside the program, and Qt's for the standard dialogs' buttons.

#include "Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

TEST(Translations, FollowTheUsersLanguage) {
    const struct {
        const char* locale;
        const char* cancel;    // Qt's own
        const char* completed; // the program's
    } cases[] = {
        {"de_DE", "Abbrechen", "Fertig"},
        {"fr_FR", "Annuler", "Terminé"},
        {"en_US", "Cancel", "Completed"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        int argc = 1;
        char name[] = "packaging_tests";
        char* argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
        installTranslations(application);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                  QString::fromUtf8(c.cancel))
            << c.locale;
        EXPECT_EQ(QCoreApplication::translate("TaskList", "Completed"),
                  QString::fromUtf8(c.completed))
            << c.locale;
    }
    QLocale::setDefault(QLocale::c());
}

// Every text of the window has its German and French: an entry lupdate brought in and
// nobody translated yet shows in English.
TEST(Translations, EveryEntryIsFinished) {
    for (const char* language : {"de", "fr"}) {
        QFile file(QStringLiteral(TRANSLATIONS_DIR "/sorvanta_%1.ts").arg(language));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QXmlStreamReader ts(&file);
        QString source;
        QStringList unfinished;
        while (!ts.atEnd()) {
            if (ts.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (ts.name() == QLatin1String("source")) {
                source = ts.readElementText();
            } else if (ts.name() == QLatin1String("translation")) {
                const QString type = ts.attributes().value(QLatin1String("type")).toString();
                const QString text = ts.readElementText(QXmlStreamReader::IncludeChildElements);
                if (type == QLatin1String("unfinished") || text.trimmed().isEmpty())
                    unfinished.append(source);
            }
        }
        EXPECT_FALSE(ts.hasError()) << language << ": " << ts.errorString().toStdString();
        EXPECT_TRUE(unfinished.isEmpty())
            << language << ":\n  " << unfinished.join(QStringLiteral("\n  ")).toStdString();
    }
}
