#include "CAbout.h"
#include "DialogFixture.h"
#include "MediaFixture.h"
#include "ProgramPages.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void writeFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
}

// Clicks the link text of a link label.
void clickLink(QLabel* link) {
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(8, link->height() / 2));
}

TEST(AboutDialog, ShowsPictureVersionAndLinks) {
    fixture::TempFolder folder;
    writeFile(folder.file("help.html"));
    writeFile(folder.file("about.html"));
    QStringList opened;
    CAbout about([&](const QString& page) { opened << page; },
                 QString::fromStdString(folder.file("help.html")),
                 QString::fromStdString(folder.file("about.html")));
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(controlById<QLabel>(about, 1103)->text(), "Version " SORVANTA_VERSION);

    bool picture = false;
    for (const QLabel* l : about.findChildren<QLabel*>())
        picture = picture || (!l->pixmap().isNull() && l->pixmap().size() == QSize(360, 112));
    EXPECT_TRUE(picture);

    clickLink(controlById<QLabel>(about, 1101));
    clickLink(controlById<QLabel>(about, 1102));
    EXPECT_EQ(opened, QStringList({QString::fromStdString(folder.file("help.html")),
                                   QString::fromStdString(folder.file("about.html"))}));
    EXPECT_TRUE(about.isVisible());
    QTest::mouseClick(controlById<QPushButton>(about, 1), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutDialog, APageThatIsNotThereIsNoLink) {
    fixture::TempFolder folder;
    writeFile(folder.file("about.html"));
    QStringList opened;
    CAbout about([&](const QString& page) { opened << page; },
                 QString::fromStdString(folder.file("help.html")),
                 QString::fromStdString(folder.file("about.html")));
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QLabel* support = controlById<QLabel>(about, 1101);
    EXPECT_EQ(support->text(), "help.html");
    EXPECT_FALSE(support->isEnabled());
    clickLink(support);
    EXPECT_TRUE(opened.isEmpty());
}

TEST(AboutDialog, TheBuildPutsBothPagesBesideTheProgram) {
    // The test program runs from the build's program folder.
    for (const QString& page : {helpPagePath(), aboutPagePath()}) {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(html.contains("</html>")) << page.toStdString();
        EXPECT_FALSE(html.contains('@')) << "unconfigured " << page.toStdString();
    }
    QFile about(aboutPagePath());
    ASSERT_TRUE(about.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(about.readAll()).contains("Version " SORVANTA_VERSION));
}

} // namespace
