// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it starts: controls, faces, the profile, the output folder and its
// settings file; and the keys that must not end the program.

#include "ButtonFaces.h"
#include "ControlIds.h"
#include "ConversionSettings.h"
#include "MainWindowGeometry.h"
#include "SkinImage.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

// Makes the parent folder first, since opening a QFile for writing does not create missing
// directories. WriteOnly truncates, so a second call replaces the earlier text, and the file is
// flushed and closed when `file` goes out of scope, before the caller starts a window on it. A
// failed ASSERT_TRUE returns from this helper alone; the calling test runs on with the failure
// recorded.
void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST_F(WindowTest, StartsWithHiddenListAndOnlyTheAlwaysAvailableCommands) {
    EXPECT_EQ(window->windowTitle(), "Sorvanta");
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->size(), MainWindowGeometry::clientSize);
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(list()->isVisible());
    // The expected look comes from the skin table itself, so a button whose table entry changes is
    // checked against the new values without an edit here.
    for (const ButtonSkin& skin : kMainButtonSkins) {
        SCOPED_TRACE(skin.id);
        CControlButton* b = button(skin.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->geometry(), MainWindowGeometry::rectOf(skin.id));
        EXPECT_EQ(b->isEnabled(), skin.enabledAtStart);
        // A button that starts disabled must already show its disabled pictures, so the hover and
        // normal images are both taken from the face that matches its starting state.
        const Face face = skin.enabledAtStart ? skin.enabled : skin.disabled;
        EXPECT_EQ(b->hoverImageId(), face.hover);
        EXPECT_EQ(b->normalImageId(), face.normal);
        EXPECT_EQ(b->shapeId(), skin.shape);
    }
    EXPECT_EQ(window->profileSelector()->currentText(), "MP3-MPEG Layer-3 Audio(*.mp3)");
    EXPECT_EQ(window->profileSelector()->count(), 8);
    EXPECT_EQ(window->profileSelector()->itemText(1), "WMA-Windows Media Audio(*.wma)");
    EXPECT_FALSE(window->profileSelector()->isEditable());
    EXPECT_EQ(conversionSettings().profileId, 90106);
    EXPECT_EQ(conversionSettings().audioBitRate, 128000);
    EXPECT_EQ(conversionSettings().audioCodecText, "MP3");
    EXPECT_EQ(button(1099)->toolTip(), " Merge into a file");
}

TEST_F(WindowTest, SkinBackgroundTooltipsAndAccessibleNames) {
    // The background picture shows wherever no control covers the window.
    const QImage shot = window->grab().toImage();
    const QImage background = skinImage(290);
    // Each point has to lie where no control is drawn; a control moved over one of them makes the
    // comparison fail although the background is still right.
    for (const QPoint p : {QPoint(5, 5), QPoint(400, 335), QPoint(750, 495), QPoint(360, 420)})
        EXPECT_EQ(shot.pixel(p), background.pixel(p)) << p.x() << "," << p.y();
    // Screen readers name a button by its caption (its tooltip where it has none) and
    // describe it by its tooltip.
    const struct {
        int id;
        const char* tip;
        const char* name;
    } tips[] = {{1000, "Add File", "Add"},
                {1001, "Clip Video", "Clip"},
                {1004, "Start Converting", "Convert"},
                {1005, "Open output files", "Open output files"},
                {1076, "Set output files", "Set output files"},
                {1078, "Output rules", "Output rules"},
                {1090, "Help", "Help"},
                {1092, "Remove", "Remove"},
                {1095, "Clear All", "Clear"},
                {1096, "Close", "Close"},
                {1097, "Minimize", "Minimize"},
                {1098, "About", "About"},
                {1099, " Merge into a file", "Merge"},
                {1102, "File Information", "File Info"},
                {1115, "Conversion Settings", "Settings"}};
    for (const auto& t : tips) {
        EXPECT_EQ(button(t.id)->toolTip(), t.tip) << t.id;
        EXPECT_EQ(button(t.id)->accessibleName(), t.name) << t.id;
        // The tip for 1099 begins with a space: the tooltip keeps it, while the accessible
        // description must come without it.
        EXPECT_EQ(button(t.id)->accessibleDescription(), QString(t.tip).trimmed()) << t.id;
    }
    // These controls have no fixed wording to compare with, so the test asks just that a screen
    // reader gets some name and some description.
    for (int id : {1003, 1135, 1140, 1141}) {
        QWidget* control = controlById(window.get(), id);
        EXPECT_FALSE(control->accessibleName().isEmpty()) << id;
        EXPECT_FALSE(control->accessibleDescription().isEmpty()) << id;
    }
    EXPECT_FALSE(list()->accessibleName().isEmpty());
}

// Tab walks the window in the order its controls appear, passing over disabled ones and the
// volume icon, which does nothing; Shift+Tab walks back.
TEST_F(WindowTest, TabFollowsTheScreenOrder) {
    // Tab passes over disabled controls, so the order expected below holds for this state: two
    // tasks in the list and the first one selected.
    addThroughDialog({tone("a.wav", 1), tone("b.wav", 1)});
    list()->SetItemSelected(0, true);
    window->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, and the key
    // clicks below are sent to whatever it returns.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    button(1098)->setFocus(Qt::TabFocusReason);
    // Focus can rest on an inner widget, such as the line edit of an editable combo box, that has
    // no id of its own. Climbing the parents finds the control it belongs to; 0 means that none of
    // them carries an id.
    const auto focusedId = [this] {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w->property("controlId").isValid())
                return w->property("controlId").toInt();
        return 0;
    };
    QList<int> forward{focusedId()};
    // The starting control plus 20 steps gives the 21 ids expected. The walk ends on 1099, which
    // is why one step back must land on 1004.
    for (int step = 0; step < 20; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.append(focusedId());
    }
    // The position slider waits for playback.
    const QList<int> expected{1098, 1097, 1096, 1000, 1001, 1092, 1095, 1102, 1115, 1090, 1114,
                              1003, 1135, 1141, 1105, 1077, 1076, 1005, 1078, 1004, 1099};
    EXPECT_EQ(forward, expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(focusedId(), 1004);
    EXPECT_TRUE(button(1004)->showsFocusRing());
}

TEST_F(WindowTest, EveryControlCarriesItsId) {
    for (const ControlRect& c : MainWindowGeometry::controls) {
        SCOPED_TRACE(c.id);
        int found = 0;
        // Children that live in a separate top-level window, such as a popup, are also found here,
        // so the window() test leaves them out. Asking for exactly one match catches a missing id
        // as well as one used twice.
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->window() == window.get() && w->property("controlId").toInt() == c.id)
                ++found;
        EXPECT_EQ(found, 1);
    }
}

TEST_F(WindowTest, FirstStartMakesTheDefaultOutputFolder) {
    const QString folder = programFolder() + "/OutPut";
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(window->outputFolderBox()->currentText(), folder);
    EXPECT_EQ(window->outputFolderBox()->count(), 1);
    EXPECT_EQ(window->outputFolderBox()->toolTip(), folder);
    EXPECT_EQ(window->output().folder(), folder);
    EXPECT_EQ(window->output().settingsFile(), settingsFile());
    // Starting with the default folder must not write a settings file.
    EXPECT_FALSE(QFileInfo::exists(settingsFile()));
}

TEST_F(WindowTest, SettingsFileChoosesTheStartFolder) {
    const QString defaultFolder = programFolder() + "/OutPut";
    const struct {
        const char* text;
        QString folder;
    } cases[] = {
        {"[Info]\nPath=/srv/music\n", "/srv/music"},
        {"[INFO]\r\npath=/srv/music out\r\n", "/srv/music out"},
        {"[Info]\nOther=1\n", defaultFolder},      // no path key: the default folder
        {"[Elsewhere]\nPath=/x\n", defaultFolder}, // no Info section
        {"[Info]\nPath=\n", defaultFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(settingsFile(), c.text);
        // The fixture's window, or an earlier case, may have made the default folder already. With
        // it removed, its presence after the start shows whether this start made it.
        QDir(defaultFolder).removeRecursively();
        auto second = startWindow();
        EXPECT_EQ(second->outputFolderBox()->currentText(), c.folder);
        EXPECT_EQ(second->output().folder(), c.folder);
        // A folder the file names is not made at start-up.
        EXPECT_EQ(QFileInfo(defaultFolder).isDir(), c.folder == defaultFolder);
    }
}

// A QDialog normally rejects itself on Escape, and Enter can press its default button, so both
// keys are tried before the real ways of closing.
TEST_F(WindowTest, EnterAndEscapeLeaveTheWindowOpenAndEveryCloseActsAsClose) {
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    const struct {
        const char* how;
        std::function<void(CMorvaneDlg&)> close;
    } ways[] = {
        {"Close button", [](CMorvaneDlg& w) { QTest::mouseClick(w.button(1096), Qt::LeftButton); }},
        {"window manager", [](CMorvaneDlg& w) { w.close(); }},
        {"Ctrl+Q", [](CMorvaneDlg& w) { QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier); }},
        {"Alt+F4", [](CMorvaneDlg& w) { QTest::keyClick(&w, Qt::Key_F4, Qt::AltModifier); }},
    };
    for (const auto& way : ways) {
        // Closing ends a window, so each way gets a fresh one. It must be active first, because Qt
        // delivers shortcuts to the active window.
        auto w = startWindow();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get())) << way.how;
        way.close(*w);
        EXPECT_FALSE(w->isVisible()) << way.how;
        // QDialog's own close handling would leave Rejected as the result; Accepted shows that the
        // close went the same way as the Close button.
        EXPECT_EQ(w->result(), QDialog::Accepted) << way.how;
    }
}

TEST_F(WindowTest, KeysForHelpAddAndCheckingEveryRow) {
    addThroughDialog({tone("a.wav", 1), tone("b.wav", 1)});
    // With one row unchecked, Ctrl+A has something to change; otherwise the check below could pass
    // without it doing anything.
    list()->SetCheck(0, false);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(list()->GetCheck(0) && list()->GetCheck(1));
    QTest::keyClick(list(), Qt::Key_O, Qt::ControlModifier);
    // The first request came from addThroughDialog above, the second from Ctrl+O.
    EXPECT_EQ(chooser.fileRequests, 2);
    QTest::keyClick(list(), Qt::Key_F1);
    // Help may either open something or show a message; the sum accepts both, but exactly one of
    // them must happen.
    EXPECT_EQ(opened.opened.size() + messages.messages.size(), 1);
}

TEST_F(WindowTest, DeleteRemovesTheSelectedTaskInTheListAndACharacterInTheFolderBox) {
    addThroughDialog({tone("a.wav", 1), tone("b.wav", 1)});
    ASSERT_EQ(list()->GetItemCount(), 2);
    list()->SetItemSelected(0, true);
    QLineEdit* edit = window->outputFolderBox()->lineEdit();
    const QString text = edit->text();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    edit->setFocus();
    // Delete takes the character after the cursor, so from position 0 the text loses its first
    // one, which is what mid(1) expects.
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), text.mid(1));
    // Row 0 is still selected here, so an unchanged count shows that the key went to the text and
    // not to the task list.
    ASSERT_EQ(list()->GetItemCount(), 2);
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Delete);
    ASSERT_EQ(list()->GetItemCount(), 1);
    // The former second task has moved up to row 0, which proves that the selected one was
    // removed.
    EXPECT_EQ(cell(0, 0), mediaFile("b.wav"));
}
