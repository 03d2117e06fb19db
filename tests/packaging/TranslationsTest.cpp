// SPDX-License-Identifier: GPL-3.0-or-later
// The translations the program installs for the user's language: its own, compiled into
// translations/ beside the program, and Qt's for the standard dialogs' buttons.

#include "Translations.h"

#include <QCoreApplication>
#include <QLocale>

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
