// SPDX-License-Identifier: GPL-3.0-or-later
#include "CAbout.h"
#include "DialogFixture.h"
#include "MediaFixture.h"
#include "ProgramPages.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Creates path, or empties it if it exists, and writes a minimal page. ASSERT_TRUE returns from
// this helper alone, so after a failed open the calling test goes on. The QFile destructor closes
// the file, so the page is on disk before showAbout runs.
void writeFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
}

// An About box on pages in a temporary folder; the links it opens are collected in opened.
class AboutDialog : public ::testing::Test {
  protected:
    QString page(const char* name) const { return QString::fromStdString(folder.file(name)); }
    // The pages a test wants to exist must be written before this call, because the box decides
    // from the files whether a link is live. A timeout here ends showAbout but not the test that
    // called it.
    void showAbout() {
        about = std::make_unique<CAbout>([this](const QString& page) { opened << page; },
                                         page("help.html"), page("about.html"));
        about->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));
    }

    fixture::TempFolder folder;
    QStringList opened;
    // Declared last so that it is destroyed first: its callback holds this and appends to opened.
    std::unique_ptr<CAbout> about;
};

// Clicks the link text of a link label.
void clickLink(QLabel* link) {
    // Eight pixels from the left at mid-height hits the text, which starts at the left edge. The
    // middle of a wide label could be blank and open nothing.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(8, link->height() / 2));
}

TEST_F(AboutDialog, ShowsPictureVersionAndLinks) {
    writeFile(folder.file("help.html"));
    writeFile(folder.file("about.html"));
    showAbout();
    EXPECT_EQ(about->windowTitle(), "About");
    // The two literals are joined at compile time, so SORVANTA_VERSION has to be a string literal.
    EXPECT_EQ(controlById<QLabel>(*about, 1103)->text(), "Version " SORVANTA_VERSION);

    bool picture = false;
    // The picture's label is not looked up by id, so every label is tried. Text labels have a null
    // pixmap and drop out.
    for (const QLabel* l : about->findChildren<QLabel*>())
        picture = picture || (!l->pixmap().isNull() && l->pixmap().size() == QSize(360, 112));
    EXPECT_TRUE(picture);

    // The links say what the pages hold, not their file names.
    QStringList texts;
    // Converting to plain text drops the anchor's target; otherwise "help.html" in the markup
    // would fail the ".html" check below.
    for (const QLabel* l : about->findChildren<QLabel*>())
        texts.append(QTextDocumentFragment::fromHtml(l->text()).toPlainText());
    EXPECT_TRUE(texts.contains("Support:"));
    EXPECT_TRUE(texts.contains("Help page"));
    EXPECT_TRUE(texts.contains("Credits:"));
    EXPECT_TRUE(texts.contains("Licences and credits"));
    EXPECT_TRUE(texts.filter(".html").isEmpty()) << texts.join(", ").toStdString();
    clickLink(controlById<QLabel>(*about, 1101));
    clickLink(controlById<QLabel>(*about, 1102));
    EXPECT_EQ(opened, QStringList({page("help.html"), page("about.html")}));
    EXPECT_TRUE(about->isVisible());
    QTest::mouseClick(controlById<QPushButton>(*about, 1), Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(AboutDialog, APageThatIsNotThereIsNoLink) {
    writeFile(folder.file("about.html"));
    showAbout();
    QLabel* support = controlById<QLabel>(*about, 1101);
    // The exact match on text() also shows that the label holds no anchor markup.
    EXPECT_EQ(support->text(), "Help page");
    EXPECT_FALSE(support->isEnabled());
    clickLink(support);
    EXPECT_TRUE(opened.isEmpty());
}

TEST(AboutPages, TheBuildPutsBothPagesBesideTheProgram) {
    // The test program runs from the build's program folder.
    for (const QString& page : {helpPagePath(), aboutPagePath()}) {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(html.contains("</html>")) << page.toStdString();
        // An @ marks a placeholder left unreplaced by the build, so the pages may not hold one for
        // another purpose, such as a mail address.
        EXPECT_FALSE(html.contains('@')) << "unconfigured " << page.toStdString();
    }
    QFile about(aboutPagePath());
    ASSERT_TRUE(about.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(about.readAll()).contains("Version " SORVANTA_VERSION));
}

} // namespace
