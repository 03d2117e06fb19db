// SPDX-License-Identifier: GPL-3.0-or-later
// The output folder box with Browse, Find Target and Help; the window's own menu; the
// power-off countdown.

#include "CPageViewer.h"
#include "ControlIds.h"
#include "PowerOffCountdown.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

// Presses the window's buttons by id and checks what it asked of the outside: `chooser` supplies
// the folders picked, `opened` records what was to be opened, and `messages` collects the texts
// shown. Where a real dialog, menu or countdown blocks the caller, the test first queues a zero
// timer whose steps run inside that loop and end it; queued after the blocking call, they would
// come too late. Later tests use the window's geometry for the title band's menu, dragging and the
// hand cursor.
TEST_F(WindowTest, BrowseAddsTheChosenFolderInItsSortedPlace) {
    const QString start = window->outputFolderBox()->currentText();
    QDir().mkpath(outputFolder() + "/b");
    QDir().mkpath(outputFolder() + "/a");
    // One answer for each click. Folder b is given twice and is expected twice in the list:
    // choosing a folder already there adds it again.
    chooser.folderAnswers = {outputFolder() + "/b", outputFolder() + "/a", outputFolder() + "/b"};
    click(1076);
    EXPECT_EQ(chooser.lastStart, start) << "the picker opens at the folder in force";
    click(1076);
    // The second picker starts at the folder chosen by the first click.
    EXPECT_EQ(chooser.lastStart, outputFolder() + "/b");
    click(1076);
    EXPECT_EQ(chooser.lastTitle, "Please select output folder:");
    QStringList items;
    for (int i = 0; i < window->outputFolderBox()->count(); ++i)
        items.append(window->outputFolderBox()->itemText(i));
    QStringList expected = {start, outputFolder() + "/a", outputFolder() + "/b",
                            outputFolder() + "/b"};
    // Sorted without regard to case, like the box; the starting folder takes its place among the
    // others, wherever its path falls.
    std::sort(expected.begin(), expected.end(), [](const QString& x, const QString& y) {
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(items, expected);
    EXPECT_EQ(window->outputFolderBox()->currentText(), outputFolder() + "/b");
    // The box's text and the folder the window will write to must change together.
    EXPECT_EQ(window->output().folder(), outputFolder() + "/b");
    // Browse does not write the settings file; a run does.
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(WindowTest, BrowseRefusesAPathThatDoesNotExistAndAsksAgain) {
    const QString before = window->outputFolderBox()->currentText();
    chooser.folderAnswers = {outputFolder() + "/not there", QString()}; // then cancelled
    click(1076);
    EXPECT_EQ(chooser.folderRequests, 3);
    EXPECT_EQ(messages.texts(), QStringList({"The output folder name is invalid!",
                                             "The output folder name is invalid!"}));
    // A refused path leaves no trace: the text is as before and the box still has its single item.
    EXPECT_EQ(window->outputFolderBox()->currentText(), before);
    EXPECT_EQ(window->outputFolderBox()->count(), 1);
}

TEST_F(WindowTest, TheFolderPickerOpensAtTheFolderInForceElseAtTheDesktopOrHome) {
    // A home of its own, without a desktop folder at first.
    fixture::TempFolder home;
    const QString homePath = QString::fromStdString(home.path().string());
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", homePath.toLocal8Bit());
    // The real user's configuration may name a desktop folder elsewhere (user-dirs.dirs), so it is
    // moved aside together with the home.
    qputenv("XDG_CONFIG_HOME", (homePath + "/.config").toLocal8Bit());
    // A destructor puts the environment back, so it also happens when a failed assertion leaves
    // the test early. Being declared after `home`, it runs before the temporary folder goes.
    struct Restore {
        QByteArray home, config;
        ~Restore() {
            qputenv("HOME", home);
            // qgetenv gives a null array for a variable that was not set; such a variable is
            // removed again, not set to an empty text.
            config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
        }
    } restore{oldHome, oldConfig};
    // Opens the real picker at `start`, reads its folder and its name field, then cancels. The
    // result is "folder|name", so an expected text ending in "|" means the name field was empty.
    const auto opening = [](const QString& start) {
        QString folder, typed;
        // The reference captures hold because chooseFolder does not return before the dialog is
        // rejected here.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            folder = dialog->directory().absolutePath();
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                typed = name->text();
            dialog->reject();
        });
        EXPECT_FALSE(
            FileChooser::system().chooseFolder(nullptr, "Please select output folder:", start));
        return folder + "|" + typed;
    };
    // No folder name is offered that Choose would then refuse.
    EXPECT_EQ(opening(""), homePath + "|");
    QDir(homePath).mkdir("Desktop");
    EXPECT_EQ(opening(""), homePath + "/Desktop|");
    // The folder in force, where it is one.
    QDir(homePath).mkdir("Music");
    EXPECT_EQ(opening(homePath + "/Music"), homePath + "/Music|");
    // "Gone" was never created, so the picker falls back as for an empty start; by now that is the
    // desktop folder, not the home.
    EXPECT_EQ(opening(homePath + "/Gone"), homePath + "/Desktop|");
}

TEST_F(WindowTest, FindTargetOpensOnlyAnExistingFolderAndSaysSoOfOthers) {
    // Nothing was typed yet, so this click asks for the default folder, OutPut beside the program.
    click(1005);
    typeOutputFolder(outputFolder());
    click(1005);
    typeOutputFolder(outputFolder() + "/nowhere");
    click(1005);
    // A text that looks like a command-line option must be answered as a missing folder, not
    // handed to an opener.
    typeOutputFolder("--help");
    click(1005);
    // Four clicks, two openings. Asserted, because the lines below index the list.
    ASSERT_EQ(opened.opened.size(), 2);
    EXPECT_EQ(opened.opened[0], QUrl::fromLocalFile(programFolder() + "/OutPut"));
    EXPECT_EQ(opened.opened[1], QUrl::fromLocalFile(outputFolder()));
    // Any other text is not opened but answered.
    EXPECT_EQ(messages.texts(),
              QStringList({"The folder " + outputFolder() + "/nowhere does not exist.",
                           "The folder --help does not exist."}));
}

TEST_F(WindowTest, HelpOpensThePageBesideTheProgramOrSaysItIsMissing) {
    window->setHelpFile(programFolder() + "/help.html");
    // The page does not exist yet, so this click gives the message; the same click after the page
    // is written opens it.
    click(1090);
    EXPECT_EQ(messages.texts(), QStringList({"Can not find help file!"}));
    QFile page(window->helpFile());
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html></html>");
    // Closing writes the buffered text out before Help looks for the page.
    page.close();
    click(1090);
    // One entry, not two: the click without a page never reached the opener.
    ASSERT_EQ(opened.opened.size(), 1);
    EXPECT_EQ(opened.opened[0], QUrl::fromLocalFile(window->helpFile()));
}

// A desktop without an opener (no xdg-utils): Help, F1 and About's links show the page in
// the program's own viewer, and a folder that cannot be opened is answered with a message.
TEST_F(WindowTest, WithoutAnOpenerPagesShowInsideTheProgramAndFoldersSaySo) {
    // Each request to open something is still recorded but reported as failed, which sends the
    // window to its own viewer.
    opened.answer = false;
    window->setHelpFile(programFolder() + "/help.html");
    QFile page(window->helpFile());
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Sorvanta help</title></head><body><p>Drop files here."
               "</p></body></html>");
    page.close();
    click(1090);
    CPageViewer* viewer = window->pageViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->page(), window->helpFile());
    EXPECT_TRUE(viewer->browser()->toPlainText().contains("Drop files here."));
    EXPECT_EQ(viewer->windowTitle(), "Sorvanta help");
    // Closed but not destroyed: the pointer is compared and used again below.
    viewer->close();
    window->activateWindow();
    // The key is meant for the active window, and activation takes a moment.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(window->pageViewer(), viewer) << "one viewer, brought forward again";
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(messages.texts().isEmpty());

    // From the About box's link it opens over the box, which would otherwise keep it unread.
    viewer->close();
    QWidget* shownOver = nullptr;
    // Queued first, because openAboutBox blocks until the box is closed, which the last step here
    // does.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        QWidget* about = QApplication::activeModalWidget();
        auto* link = controlById<QLabel>(about, 1101);
        ASSERT_NE(link, nullptr);
        emit link->linkActivated(QStringLiteral("page"));
        // Whichever modal window is on top now is the one the user can reach; the viewer has to be
        // it, not the About box.
        shownOver = QApplication::activeModalWidget();
        // Closed from the top down: the viewer, then the box beneath it.
        viewer->close();
        about->close();
    });
    window->openAboutBox();
    EXPECT_EQ(shownOver, viewer);

    typeOutputFolder(outputFolder());
    click(1005);
    EXPECT_EQ(messages.texts(),
              QStringList({"The folder " + outputFolder() +
                           " could not be opened: this desktop has no program set to open "
                           "folders."}));
    // Help, F1, the About link and the folder: every attempt asked the desktop first.
    EXPECT_EQ(opened.opened.size(), 4);
}

TEST_F(WindowTest, TheTitleBandsMenuMinimisesAndCloses) {
    QStringList texts;
    // Opens the title band's menu by a right click and chooses `item`. The queued step copies
    // `item`, collects the entries, marking disabled ones " (off)", and fails if the item is not
    // among them.
    const auto choose = [&](const QString& item) {
        QTimer::singleShot(0, [&texts, item] {
            fixture::waitUntil([] { return QApplication::activePopupWidget() != nullptr; });
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            // Cleared at each opening, so the list holds one menu's entries and not those of both.
            texts.clear();
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                texts.append(a->text() + (a->isEnabled() ? "" : " (off)"));
                if (a->text() == item)
                    chosen = a;
            }
            ASSERT_NE(chosen, nullptr) << item.toStdString();
            chooseInMenu(menu, chosen);
        });
        QTest::mouseClick(window.get(), Qt::RightButton, {}, QPoint(300, 20));
    };
    choose("Minimize");
    EXPECT_EQ(texts, QStringList({"Minimize", "Close", "Sorvanta..."}));
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    // Brought back from minimised so that the next right click meets a normal window.
    window->showNormal();
    choose("Close");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(WindowTest, DraggingTheSurfaceMovesTheWindow) {
    const QPoint before = window->pos();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(300, 20));
    // Built by hand so that it carries the left button as held down, which makes the move a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(340, 45), window->mapToGlobal(QPointF(340, 45)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &move);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(340, 45));
    // From (300, 20) to (340, 45) is 40 to the right and 25 down, and the window must move by just
    // that.
    EXPECT_EQ(window->pos(), before + QPoint(40, 25));
}

TEST(PowerOffCountdown, CountsDownAndCancelKeepsTheMachineOn) {
    EXPECT_EQ(PowerOffCountdown::text(7), "The computer will power off in 7 seconds.");
    // With no seconds to count the answer is yes at once; no step is queued that could answer a
    // box.
    EXPECT_TRUE(PowerOffCountdown::confirm(0));
    bool cancelled = false;
    QTimer::singleShot(0, [&] {
        fixture::waitUntil([] { return QApplication::activeModalWidget() != nullptr; });
        auto* box = qobject_cast<PowerOffCountdown*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text().contains("Cancel")) {
                b->click();
                cancelled = true;
            }
    });
    // False comes from the Cancel click queued above, and `cancelled` confirms that the button was
    // really found and pressed.
    EXPECT_FALSE(PowerOffCountdown::confirm(10));
    EXPECT_TRUE(cancelled);
    // Nobody answers this one: the second runs out and the power-off is confirmed.
    EXPECT_TRUE(PowerOffCountdown::confirm(1));
}

TEST_F(WindowTest, TheHandShowsOverCommandButtonsDisabledOnesTooButNotElsewhere) {
    const struct {
        const char* where;
        QPoint at;
        bool hand;
    } cases[] = {
        {"disabled Convert", button(1004)->geometry().center(), true},
        {"Add", button(1000)->geometry().center(), true},
        {"the list panel", QPoint(300, 200), false},
        {"the output folder box", window->outputFolderBox()->geometry().center(), false},
        {"disabled Merge", button(1099)->geometry().center(), true},
        {"the preview's Play", QPoint(41, 466), false},
    };
    // Two cases are about disabled buttons; were Convert enabled here, its case would prove
    // nothing about them.
    ASSERT_FALSE(button(1004)->isEnabled());
    for (const auto& c : cases) {
        // The moves go to the window itself, in its own coordinates, and not to the control under
        // the point.
        QTest::mouseMove(window.get(), c.at);
        QApplication::processEvents();
        EXPECT_EQ(window->showsHandCursor(), c.hand) << c.where;
        // BitmapCursor is the shape Qt reports for a cursor made from a picture, so the hand is
        // not Qt's built-in pointing hand.
        EXPECT_EQ(window->cursor().shape(), c.hand ? Qt::BitmapCursor : Qt::ArrowCursor) << c.where;
    }
}

TEST_F(WindowTest, AltSpaceOpensTheWindowsMenu) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    bool menuOpened = false;
    // Queued before the key press, which may not return while the menu is open; closing the menu
    // here lets it finish.
    QTimer::singleShot(0, [&] {
        fixture::waitUntil([] { return QApplication::activePopupWidget() != nullptr; });
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // The object name identifies the menu, so another popup would not pass for it.
        menuOpened = menu->objectName() == "systemMenu";
        menu->close();
    });
    QTest::keyClick(window.get(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(menuOpened);
}
