// SPDX-License-Identifier: GPL-3.0-or-later
// The documents say what the programs do: every option a program's --help prints is in its
// manual page (made from that text at build time) and, for sorvanta-cli, in the help page;
// every output profile is in the help page by the names the window and -p give it.

#include "OutputProfile.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

QString readText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

QString helpOf(const QString& program) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("LANGUAGE");
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(program, {"--help"});
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The option names of the help's option lines (at most six spaces in; names and values
// before the two spaces that start the description).
QSet<QString> optionsIn(const QString& help) {
    QSet<QString> options;
    static const QRegularExpression optionLine("^ {0,6}(-[^ ].*?)(  |$)");
    static const QRegularExpression name("^--?[a-zA-Z0-9][-a-z0-9]*$");
    for (const QString& line : help.split('\n')) {
        const QRegularExpressionMatch match = optionLine.match(line);
        if (!match.hasMatch())
            continue;
        for (const QString& word :
             match.captured(1).split(QRegularExpression("[ ,]+"), Qt::SkipEmptyParts))
            if (name.match(word).hasMatch())
                options.insert(word);
    }
    return options;
}

// A manual page's text as it reads: roff's "\-" a plain "-", no font changes.
QString manualText(const QString& path) {
    QString text = readText(path);
    text.replace("\\-", "-");
    text.remove(QRegularExpression("\\\\f[BIRP]"));
    return text;
}

bool names(const QString& text, const QString& option) {
    return QRegularExpression("(^|[^-a-z0-9])" + QRegularExpression::escape(option) +
                              "([^-a-z0-9]|$)")
        .match(text)
        .hasMatch();
}

} // namespace

TEST(Documents, EveryOptionOfTheHelpIsInTheManualAndTheHelpPage) {
    const struct {
        const char* program;
        const char* manual;
        bool inHelpPage;
    } programs[] = {
        {SORVANTA_CLI, MAN_PAGE_CLI, true},
        {SORVANTA_WINDOW, MAN_PAGE_WINDOW, false},
    };
    const QString helpPage = readText(HELP_PAGE);
    for (const auto& p : programs) {
        SCOPED_TRACE(p.program);
        const QSet<QString> options = optionsIn(helpOf(p.program));
        EXPECT_GT(options.size(), 1) << "no option lines found";
        const QString manual = manualText(p.manual);
        for (const QString& option : options) {
            EXPECT_TRUE(names(manual, option)) << option.toStdString() << " is not in " << p.manual;
            if (p.inHelpPage) {
                EXPECT_TRUE(names(helpPage, option))
                    << option.toStdString() << " is not in the help page";
            }
        }
    }
}

TEST(Documents, EveryProfileIsInTheHelpPage) {
    const QString helpPage = readText(HELP_PAGE);
    const QString cliSection = helpPage.mid(helpPage.indexOf("id=\"cli\""));
    for (const OutputProfile& profile : outputProfiles()) {
        const QString shown = QString::fromUtf8(profile.selectorText.data(),
                                                static_cast<int>(profile.selectorText.size()));
        EXPECT_TRUE(helpPage.contains("<b>" + shown.toHtmlEscaped() + "</b>"))
            << shown.toStdString();
        const QString command = QString::fromUtf8(profile.commandName.data(),
                                                  static_cast<int>(profile.commandName.size()));
        EXPECT_TRUE(names(cliSection, command)) << command.toStdString();
    }
}
