// SPDX-License-Identifier: GPL-3.0-or-later
// The task list: Add through the file dialog, Drop, the row commands and their button
// rules, the context menu and the profile selector's rewrite.

#include "CPreviewPanel.h"
#include "ControlIds.h"
#include "ConversionSettings.h"
#include "MediaFiles.h"
#include "PathTexts.h"
#include "PlayerModule.h"
#include "TaskCellTexts.h"
#include "TaskColumns.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stop_token>

namespace {

// The full texts of the profile selector's items 0 and 1. Rows are compared with them character
// for character.
const QString kMp3Format = "MP3-MPEG Layer-3 Audio(*.mp3)";
const QString kWmaFormat = "WMA-Windows Media Audio(*.wma)";

// Chooses the menu item `text` of the next pop-up menu once it is open.
void chooseFromNextMenu(const QString& text, QStringList* disabled = nullptr) {
    QTimer::singleShot(0, [text, disabled] {
        fixture::waitUntil([] { return QApplication::activePopupWidget() != nullptr; });
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (disabled && !a->isSeparator() && !a->isEnabled())
                disabled->append(a->text());
            if (a->text() == text)
                chosen = a;
        }
        if (chosen && chosen->isEnabled())
            chooseInMenu(menu, chosen);
        else
            menu->close();
    });
}

} // namespace

TEST_F(WindowTest, AddAppendsCheckedReadyRowsInTheDialogsOrder) {
    // The hour-long file is 8 kHz mono: its length is what counts, and it is made in a
    // fraction of the time.
    const QString a = tone("a.wav", 2),
                  b = QString::fromStdString(
                      fixture::tone(media, "b.flac", 3725.4, 8000, 1, "-t 3725.4")),
                  c = tone("c.mp3", 1);
    // Two separate adds, so that the second has to append below the rows of the first.
    addThroughDialog({a, b});
    addThroughDialog({c});
    EXPECT_EQ(chooser.fileRequests, 2);
    EXPECT_TRUE(chooser.lastFilter.startsWith("All files (*.*) (*);;All audio files (*.aac *.ac3"));
    // The length of b.flac, 3725.4 seconds, is 1 hour (3600), 2 minutes (120) and 5.4 seconds. The
    // cell shows 01:02:05 and the seconds field 3725: the fraction is dropped in both.
    EXPECT_EQ(rows(), QStringList({a + "|00:00:00|00:00:02|" + kMp3Format + "| Ready|2|checked",
                                   b + "|00:00:00|01:02:05|" + kMp3Format + "| Ready|3725|checked",
                                   c + "|00:00:00|00:00:01|" + kMp3Format + "| Ready|1|checked"}));
    EXPECT_TRUE(list()->isVisible());
    EXPECT_TRUE(messages.messages.isEmpty());
    for (int id : {1095, 1004, 1001, 1092, 1102, 1115, 1099})
        EXPECT_TRUE(button(id)->isEnabled()) << id;
    // Being enabled is not enough: the buttons must also have changed to their enabled pictures.
    // For 1099 that is 295, against 296 while it is off.
    EXPECT_EQ(button(1004)->normalImageId(), 186);
    EXPECT_EQ(button(1099)->normalImageId(), 295);
    // The header's box sums up the rows: all three are checked, so it is checked too.
    EXPECT_EQ(list()->GetHeaderImage(), CCheckListCtrl::kHeaderChecked);
    // The cells show a short format and a path cut in its folder; the tooltips the whole.
    EXPECT_EQ(list()->GetItemToolTip(1, TaskColumn::SourceFile), b);
    EXPECT_EQ(list()->GetItemToolTip(1, TaskColumn::OutputFormat), kMp3Format);
    // Shortening is left to the delegate; the rows compared above still hold the whole path and
    // format.
    EXPECT_NE(qobject_cast<TaskCellTexts*>(list()->itemDelegate()), nullptr);
}

TEST(TaskCellTexts, APathGivesUpItsFolderFirstAndAFormatShowsItsShortName) {
    const QFontMetrics metrics(QApplication::font());
    const QString home = QDir::homePath();
    const QString path = home + "/Music/Live at the hall/song one.wav";
    // Includes the slash, which stays in front of the name as long as some folder text is shown.
    const int nameWidth = metrics.horizontalAdvance("/song one.wav");
    // The widths are measured with the current font, so the cases hold whatever font is in use.
    // They narrow step by step: the whole path, then the home folder as "~", then the folder cut
    // at its right end with the name whole, and at half the name's width just the name, without
    // its slash, cut in the middle.
    const struct {
        int width;
        QString shown;
    } cases[] = {
        {metrics.horizontalAdvance(path), path},
        {metrics.horizontalAdvance("~/Music/Live at the hall/song one.wav"),
         "~/Music/Live at the hall/song one.wav"},
        {metrics.horizontalAdvance("~/Music/Live…") + nameWidth,
         metrics.elidedText("~/Music/Live at the hall", Qt::ElideRight,
                            metrics.horizontalAdvance("~/Music/Live…")) +
             "/song one.wav"},
        {nameWidth / 2, metrics.elidedText("song one.wav", Qt::ElideMiddle, nameWidth / 2)},
    };
    for (const auto& c : cases) {
        const QString shown = elidedPath(path, metrics, c.width);
        EXPECT_EQ(shown, c.shown) << c.width;
        // Checked apart from the text itself, since a result wider than its cell would be cut a
        // second time when drawn.
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width) << c.width;
    }
    // Whatever is cut, the file name is whole while it fits.
    EXPECT_TRUE(elidedPath(path, metrics, nameWidth + metrics.horizontalAdvance("~…"))
                    .endsWith("/song one.wav"));

    // The short form joins the part before the first hyphen to the pattern in brackets: "MP3-MPEG
    // Layer-3 Audio(*.mp3)" gives "MP3" and "(*.mp3)" with a space between. "FLAC(*.flac)" has no
    // hyphen and gains just the space; a text without a pattern comes back unchanged.
    EXPECT_EQ(shortFormatText("MP3-MPEG Layer-3 Audio(*.mp3)"), "MP3 (*.mp3)");
    EXPECT_EQ(shortFormatText("WMA-Windows Media Audio(*.wma)"), "WMA (*.wma)");
    EXPECT_EQ(shortFormatText("FLAC(*.flac)"), "FLAC (*.flac)");
    EXPECT_EQ(shortFormatText("no pattern"), "no pattern");
}

const QString kRefusedTwo = "File:notes.mp3 is invalid! (not a media file FFmpeg can read)\n"
                            "File:missing.wav is invalid! (No such file or directory)";

TEST_F(WindowTest, RefusedFilesAreReportedAndTheRestAdded) {
    const QString good = tone("good.wav", 1);
    // The name passes as a media file, so it takes a look at the contents to refuse it.
    // missing.wav covers the other reason, a file that is not there.
    QFile text(mediaFile("notes.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a media file at all");
    // Closed before the add, so that the text is on disk when the file is probed.
    text.close();
    // The good file stands between the two refused ones, which shows that a refusal does not stop
    // the files after it.
    addThroughDialog({mediaFile("notes.mp3"), good, mediaFile("missing.wav")});
    ASSERT_EQ(list()->GetItemCount(), 1);
    EXPECT_EQ(cell(0, 0), good);
    // One box lists every refused file with its reason.
    EXPECT_EQ(messages.texts(), QStringList({kRefusedTwo}));
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
}

TEST_F(WindowTest, ARefusalMessageIsNotCoveredByTheAddingBox) {
    QFile text(mediaFile("notes.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a media file at all");
    text.close();
    const QString good = tone("good.wav", 1);
    // The user takes a while to read each message, the first one longer than any delay of
    // the box; meanwhile no "Adding files..." box may come up over it.
    QStringList shownOverMessage;
    // Runs while a message is up and keeps the event loop turning, so that any timer of the adding
    // box gets its chance to fire. It works on this test's locals by reference.
    messages.whileShown = [&](const MessageRecorder::Message&) {
        QElapsedTimer reading;
        reading.start();
        // The message on show is already counted, so a size of 1 means the first one, which gets
        // 4500 ms; a later one would get 1000.
        while (reading.elapsed() < (messages.messages.size() == 1 ? 4500 : 1000)) {
            QApplication::processEvents();
            // Searched anew on each pass, because a box could be created at any moment of the
            // wait. Each label is noted once, however long its box stays.
            for (QProgressDialog* box : window->findChildren<QProgressDialog*>())
                if (box->isVisible() && !shownOverMessage.contains(box->labelText()))
                    shownOverMessage.append(box->labelText());
        }
    };
    addThroughDialog({mediaFile("notes.mp3"), mediaFile("missing.wav"), good});
    // Both refusals share a single message, so a box per file would fail here too.
    EXPECT_EQ(messages.texts(), QStringList({kRefusedTwo}));
    EXPECT_TRUE(shownOverMessage.isEmpty()) << shownOverMessage.join(", ").toStdString();
    ASSERT_EQ(list()->GetItemCount(), 1);
    EXPECT_EQ(cell(0, 0), good);
}

TEST_F(WindowTest, CancelledAddChangesNothing) {
    click(1000); // the script has no answer: cancelled
    EXPECT_EQ(list()->GetItemCount(), 0);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_FALSE(button(1004)->isEnabled());
}

TEST_F(WindowTest, DropInsertsAtTheTopInItsOrderUncheckedWithTheFormat) {
    const QString a = tone("a.wav", 1), b = tone("b.wav", 2), c = tone("c.wav", 3);
    addThroughDialog({a});
    // a.wav is already in the list, so the result tells insertion at the top (b, c, a) from
    // appending (a, b, c). It also tells b, c from the reversed order that inserting each file at
    // row 0 in turn would give.
    dropOn(window.get(), {b, c});
    EXPECT_EQ(rows(), QStringList({b + "|00:00:00|00:00:02|" + kMp3Format + "| Ready|2|unchecked",
                                   c + "|00:00:00|00:00:03|" + kMp3Format + "| Ready|3|unchecked",
                                   a + "|00:00:00|00:00:01|" + kMp3Format + "| Ready|1|checked"}));
    // The selection goes to the first dropped row.
    EXPECT_TRUE(list()->IsItemSelected(0));
    EXPECT_TRUE(button(1099)->isEnabled());
}

// A dropped folder's files are judged by their content: pictures and texts beside the music
// are counted out, a FLAC without an extension is taken; a file dropped on its own is tried
// and refused; and each file is added once, however often the drop reaches it.
TEST_F(WindowTest, DroppedFolderAddsItsMediaFilesSortedAndCountsTheRestOut) {
    QDir(QString::fromStdString(media.path().string())).mkpath("album/disc 2");
    const QString one = tone("album/01 intro.mp3", 1), two = tone("album/disc 2/02.ogg", 1),
                  three = tone("album/03.WAV", 1), four = tone("album/track04", 1, "-f flac"),
                  loose = tone("loose.wav", 1);
    for (const char* other : {"album/cover.jpg", "album/notes.txt", "album/album.cue", "odd.txt"}) {
        QFile f(mediaFile(other));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    dropOn(window.get(), {mediaFile("album"), loose, three, mediaFile("album/"), loose});
    // The folder's files sorted by path, then the file dropped after it.
    QStringList paths;
    for (int r = 0; r < list()->GetItemCount(); ++r)
        paths.append(cell(r, 0));
    EXPECT_EQ(paths, QStringList({one, three, two, four, loose}));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, "3 files that are not audio were left out");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::None);

    messages.messages.clear();
    dropOn(window.get(), {mediaFile("odd.txt"), mediaFile("album/notes.txt")});
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text.count("is invalid!"), 2)
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(list()->GetItemCount(), 5);
}

// Add Folder, from the Add button's menu and the list's: the folder's media files as a
// dropped folder gives them (sorted by path, the folder their root), appended and checked.
TEST_F(WindowTest, AddFolderTakesAFoldersMediaFilesAsADropDoes) {
    QDir(QString::fromStdString(media.path().string())).mkpath("album/disc 2");
    const QString one = tone("album/01 intro.mp3", 1), two = tone("album/disc 2/02.ogg", 1),
                  three = tone("album/03.WAV", 1);
    QFile other(mediaFile("album/cover.jpg"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("x");
    other.close();
    const QString album = mediaFile("album");
    const auto added = [&] {
        QStringList texts;
        for (int r = 0; r < list()->GetItemCount(); ++r)
            texts.append(cell(r, 0) + (list()->GetCheck(r) ? "|checked" : "|unchecked"));
        return texts;
    };
    const auto addButtonMenu = [&] {
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 10),
                                    button(1000)->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(button(1000), &menuEvent);
    };

    chooser.folderAnswers.push_back(album);
    chooseFromNextMenu("Add Folder...");
    addButtonMenu();
    waitForAdding();
    EXPECT_EQ(chooser.lastTitle, "Add the media files of a folder");
    EXPECT_EQ(added(), QStringList({one + "|checked", three + "|checked", two + "|checked"}));
    EXPECT_EQ(messages.texts(), QStringList({"1 file that is not audio was left out"}));
    messages.messages.clear();

    // The same folder dropped: the same files in the same order, at the top, unchecked.
    dropOn(window.get(), {album});
    EXPECT_EQ(added().mid(0, 3),
              QStringList({one + "|unchecked", three + "|unchecked", two + "|unchecked"}));
    messages.messages.clear();

    // From the list's menu, the picker opening where the last folder was added; a folder
    // that is not there adds nothing and says so; Cancel adds nothing.
    chooser.folderAnswers.push_back(album + "/gone");
    chooseFromNextMenu("Add Folder...");
    QContextMenuEvent listMenu(QContextMenuEvent::Mouse, QPoint(50, 50),
                               list()->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(list()->viewport(), &listMenu);
    EXPECT_EQ(chooser.lastStart, album);
    EXPECT_EQ(messages.texts(), QStringList({"The folder " + album + "/gone does not exist."}));
    chooseFromNextMenu("Add Folder...");
    addButtonMenu();
    EXPECT_EQ(list()->GetItemCount(), 6);
    EXPECT_EQ(chooser.folderRequests, 3);
}

TEST_F(WindowTest, MediaFileNamesFollowTheFilterList) {
    // Letter case does not matter. ".mp3" has nothing before its dot and "mp3" has no dot, so
    // neither counts as a media file.
    const struct {
        const char* name;
        bool media;
    } cases[] = {{"a.mp3", true},      {"A.FLAC", true},     {"clip.m2ts", true}, {"x.3gpp", true},
                 {"cover.jpg", false}, {"notes.txt", false}, {".mp3", false},     {"mp3", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isMediaFileName(c.name), c.media) << c.name;
    // Each pair of slashes becomes one in a single pass, so "//" gives "/" but "///" still leaves
    // "//".
    EXPECT_EQ(cleanedPath("/home//ana///a.mp3"), "/home/ana//a.mp3");
    // The double slash at the start marks a network path and has to survive; the later pair is
    // still reduced.
    EXPECT_EQ(cleanedPath("//server/share//a.mp3"), "//server/share/a.mp3");
    EXPECT_EQ(fileNameOfPath("/x/y/track.xyz"), "track.xyz");
    // Without a slash the whole text is the name.
    EXPECT_EQ(fileNameOfPath("track"), "track");
}

TEST_F(WindowTest, TheAddDialogsFirstFilterListsFilesWithoutADot) {
    const QString folder = QString::fromStdString(media.path().string());
    // The format is given outright, because a name without an extension offers nothing to infer it
    // from.
    const QString readme = tone("README", 1, "-f wav");
    tone("track01", 1, "-f flac");
    tone("a.wav", 1);
    QStringList filters, listed;
    // The real dialog, as Add opens it: read what it lists, then type a name and press Enter.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // These are the object names Qt gives the parts of its own file dialog. A native dialog
        // has no such child widgets, so the test depends on Qt's.
        if (auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo"))
            for (int i = 0; i < combo->count(); ++i)
                filters.append(combo->itemText(i));
        dialog->setDirectory(folder);
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_TRUE(model);
        // Looks the folder up again on each call, because the model is still filling while this is
        // polled. The sort makes the result independent of the view's order; it goes by character
        // code, which puts "README" ahead of "a.wav".
        const auto names = [&] {
            QStringList result;
            const QModelIndex parent = model->index(folder);
            for (int r = 0; r < model->rowCount(parent); ++r)
                result.append(model->index(r, 0, parent).data().toString());
            result.sort();
            return result;
        };
        // QFileSystemModel reads a folder in the background, so the listing is not complete when
        // setDirectory returns. The entry a.wav, which has an ordinary name, serves as the sign
        // that the files have arrived.
        fixture::waitUntil([&] {
            QApplication::processEvents();
            return names().contains("a.wav");
        });
        listed = names();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        QTest::keyClicks(name, "README");
        // Enter accepts the dialog, which lets the chooseFiles call below return.
        QTest::keyClick(name, Qt::Key_Return);
    });
    // Blocks in the dialog's event loop, and that is where the timer set above fires. An empty
    // optional would mean that the dialog was cancelled.
    const std::optional<QStringList> chosen =
        FileChooser::system().chooseFiles(window.get(), addDialogFilter());
    ASSERT_GE(filters.size(), 2);
    EXPECT_EQ(filters[0], "All files (*.*)");
    EXPECT_EQ(filters[1], "All audio files");
    EXPECT_EQ(listed, QStringList({"README", "a.wav", "track01"}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, QStringList({readme}));
}

TEST_F(WindowTest, TabLeavesTheTaskListAndShiftTabComesBack) {
    addThroughDialog({tone("a.wav", 1), tone("b.wav", 1)});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    list()->setFocus();
    list()->SetItemSelected(0, true);
    // Selection and focused row are set separately. The arrow key moves from the focused row, so
    // Down must lead from row 0 to row 1.
    list()->SetFocusedItem(0);
    ASSERT_EQ(QApplication::focusWidget(), list());
    // Tab goes on to the next control, as everywhere else in the window, and does not walk
    // the list's cells; the arrows move within the list.
    QTest::keyClick(list(), Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    EXPECT_NE(next, list());
    ASSERT_TRUE(next);
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), list());
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_TRUE(list()->IsItemSelected(1));
}

TEST_F(WindowTest, ALongListScrollsDownwardsOnly) {
    const QString a = tone("a.wav", 1);
    // One file added forty times: the list accepts repeats, and forty rows are more than it can
    // show without scrolling.
    addThroughDialog(QStringList(40, a));
    // The right edge of the Status column in viewport coordinates. When it equals the viewport's
    // width, the columns leave neither a gap nor anything to scroll to sideways.
    const auto statusEnd = [&] {
        return list()->horizontalHeader()->sectionViewportPosition(TaskColumn::Status) +
               list()->GetColumnWidth(TaskColumn::Status);
    };
    // The Status column gives way to the vertical scroll bar, so no sideways bar comes up to
    // cover a row.
    fixture::waitUntil(
        [&] {
            QApplication::processEvents();
            // The bar narrows the viewport first and the column follows, so both conditions have
            // to hold together.
            return list()->verticalScrollBar()->isVisible() &&
                   statusEnd() == list()->viewport()->width();
        },
        std::chrono::seconds(3));
    // The wait may also end by running out of time, so each condition is checked again on its own
    // to show which one failed.
    ASSERT_TRUE(list()->verticalScrollBar()->isVisible());
    EXPECT_EQ(statusEnd(), list()->viewport()->width());
    EXPECT_FALSE(list()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(list()->GetColumnWidth(TaskColumn::SourceFile), 200);
    click(1095); // without the bar the column fills the list again
    addThroughDialog({a});
    QApplication::processEvents();
    // The other columns take 450 together, 200 of it the source file's, and Status gets what is
    // left.
    EXPECT_EQ(list()->GetColumnWidth(TaskColumn::Status), list()->GetClientWidth() - 450);
}

TEST_F(WindowTest, RemoveDeletesOnlyTheFirstSelectedRowAndFollowsTheRowCount) {
    const QString a = tone("a.wav", 1), b = tone("b.wav", 1), c = tone("c.wav", 1);
    addThroughDialog({a, b, c});
    list()->SetItemSelected(0, true);
    list()->SetItemSelected(2, true);
    // Rows 0 and 2 are both selected, yet one Delete takes a.wav alone. c.wav must still be there
    // afterwards.
    QTest::keyClick(list(), Qt::Key_Delete);
    ASSERT_EQ(list()->GetItemCount(), 2);
    EXPECT_EQ(cell(0, 0), b);
    EXPECT_TRUE(list()->IsItemSelected(0));
    // Row 1 is still selected from before and row 0 has been selected by the removal, so the
    // selection is cleared to leave a single row for the next command.
    list()->clearSelection();
    list()->SetItemSelected(1, true);
    click(1092); // Cut: the last row; the remaining one is selected and Merge goes off
    ASSERT_EQ(list()->GetItemCount(), 1);
    EXPECT_TRUE(list()->IsItemSelected(0));
    EXPECT_FALSE(button(1099)->isEnabled());
    EXPECT_EQ(button(1099)->normalImageId(), 296);
    click(1092);
    EXPECT_EQ(list()->GetItemCount(), 0);
    EXPECT_FALSE(list()->isVisible());
    for (int id : {1001, 1004, 1115, 1095, 1092, 1099, 1102})
        EXPECT_FALSE(button(id)->isEnabled()) << id;
    click(1092); // disabled: nothing
}

TEST_F(WindowTest, ClearEmptiesTheListAndDisablesTheRowCommands) {
    addThroughDialog({tone("a.wav", 1), tone("b.wav", 1)});
    click(1095);
    EXPECT_EQ(list()->GetItemCount(), 0);
    EXPECT_FALSE(list()->isVisible());
    for (int id : {1095, 1001, 1092, 1004, 1115, 1099, 1102})
        EXPECT_FALSE(button(id)->isEnabled()) << id;
    // The picture must change along with the state; a button that is off but still looks enabled
    // would pass the loop above.
    EXPECT_EQ(button(1095)->normalImageId(), 212);
    // Add does not depend on there being rows.
    EXPECT_TRUE(button(1000)->isEnabled());
}

// With no rows there is nothing to play: Play and Stop go off after Clear (also while a row
// plays) and after the last row is removed, and come back with the next rows.
TEST_F(WindowTest, PlayAndStopAreOffOnAnEmptyList) {
    for (const int empty : {1095, 1092}) {
        SCOPED_TRACE(empty);
        addThroughDialog({tone("a.wav", 3)});
        EXPECT_TRUE(button(CPreviewPanel::kPlayButton)->isEnabled());
        list()->SetItemSelected(0, true);
        click(CPreviewPanel::kPlayButton);
        EXPECT_EQ(window->previewPanel()->playState(), "PAUSE");
        click(empty);
        EXPECT_EQ(list()->GetItemCount(), 0);
        EXPECT_FALSE(button(CPreviewPanel::kPlayButton)->isEnabled());
        EXPECT_FALSE(button(CPreviewPanel::kStopButton)->isEnabled());
        EXPECT_EQ(window->previewPanel()->playState(), "PLAY");
        click(CPreviewPanel::kPlayButton);
        EXPECT_EQ(window->previewPanel()->playState(), "PLAY");
    }
}

TEST_F(WindowTest, ClickProbesTheRowAndSetsTheRowCommands) {
    const QString a = tone("a.wav", 1), b = tone("b.wav", 1);
    addThroughDialog({a, b});
    // A click on empty space below the rows clears the selection.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, QPoint(300, 200));
    for (int id : {1001, 1092, 1099, 1102})
        EXPECT_FALSE(button(id)->isEnabled()) << id;
    const QRect second = list()->visualRect(list()->model()->index(1, 1));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_TRUE(list()->IsItemSelected(1));
    for (int id : {1001, 1092, 1004, 1102})
        EXPECT_TRUE(button(id)->isEnabled()) << id;
    EXPECT_FALSE(button(1099)->isEnabled()); // the last row leaves Merge as it was
    const QRect first = list()->visualRect(list()->model()->index(0, 1));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, first.center());
    // Row 0 has a row below it, so selecting it turns Merge on.
    EXPECT_TRUE(button(1099)->isEnabled());
    // The row's file has gone since it was added.
    ASSERT_TRUE(QFile::remove(a));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, first.center());
    // The row was selected already, so the message shows that each click probes the file, not just
    // a change of selection.
    EXPECT_EQ(messages.texts(), QStringList({"File:" + a + " invalid!"}));
}

TEST_F(WindowTest, ContextMenuGreysTheRowItemsWithoutASelection) {
    addThroughDialog({tone("a.wav", 1), tone("b.wav", 1)});
    list()->clearSelection();
    QStringList disabled;
    chooseFromNextMenu("Remove", &disabled);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(50, 50),
                                list()->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(list()->viewport(), &menuEvent);
    EXPECT_EQ(disabled, QStringList({"Remove", "Clip...", "File Information..."}));
    EXPECT_EQ(list()->GetItemCount(), 2);
    EXPECT_FALSE(button(1001)->isEnabled());

    list()->SetItemSelected(1, true);
    chooseFromNextMenu("Remove");
    QApplication::sendEvent(list()->viewport(), &menuEvent);
    EXPECT_EQ(list()->GetItemCount(), 1);

    chooseFromNextMenu("Clear All");
    QApplication::sendEvent(list()->viewport(), &menuEvent);
    EXPECT_EQ(list()->GetItemCount(), 0);

    chooser.fileAnswers.push_back(QStringList{tone("c.wav", 1)});
    chooseFromNextMenu("Add Files...");
    list()->show();
    QApplication::sendEvent(list()->viewport(), &menuEvent);
    waitForAdding();
    EXPECT_EQ(list()->GetItemCount(), 1);
}

TEST_F(WindowTest, ProfileChangeRewritesEveryRowsOutputFormat) {
    addThroughDialog({tone("a.wav", 1)});
    // One row comes from the dialog and one from a drop, so both kinds must follow the change.
    dropOn(window.get(), {tone("b.wav", 1)});
    window->profileSelector()->setCurrentIndex(1);
    EXPECT_EQ(cell(0, 3), kWmaFormat);
    EXPECT_EQ(cell(1, 3), kWmaFormat);
    EXPECT_EQ(conversionSettings().profileId, 90110);
    EXPECT_EQ(conversionSettings().audioCodecText, "WMA8");
    addThroughDialog({tone("c.wav", 1)});
    // A row added later starts with the profile chosen by then, not with the first one.
    EXPECT_EQ(cell(2, 3), kWmaFormat);
    window->profileSelector()->setCurrentIndex(0);
    EXPECT_EQ(cell(2, 3), kMp3Format);
    EXPECT_EQ(conversionSettings().audioCodecText, "MP3");
}

TEST_F(WindowTest, AddingFilesEnablesThePreviewWhichPlaysTheLastSelectedRow) {
    addThroughDialog({tone("a.wav", 1), tone("b.wav", 2), tone("c.wav", 3)});
    auto* play = controlById<CControlButton>(window.get(), CPreviewPanel::kPlayButton);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(play->normalImageId(), 302);
    // The three files last 1, 2 and 3 seconds, so the duration tells which one the player has
    // loaded.
    const auto playedSeconds = [] {
        double seconds = 0;
        PlayerModule::GetDuration(&seconds);
        return seconds;
    };
    list()->SetItemSelected(0, true);
    // Rows 0 and 2 are both selected and Play takes the last, hence 3 seconds. Remove takes the
    // first of several instead.
    list()->SetItemSelected(2, true);
    click(CPreviewPanel::kPlayButton);
    EXPECT_NEAR(playedSeconds(), 3.0, 0.05);
    // After the click the focus should be back on the list. The check is waived when the window is
    // not active, as no widget in it has the focus then.
    EXPECT_TRUE(list()->hasFocus() || !window->isActiveWindow());
    // Removing c.wav selects the new last row, b.wav: Play loads it.
    list()->SetItemSelected(0, false);
    QTest::keyClick(list(), Qt::Key_Delete);
    // Playback of c.wav is ended first, so that the next click on Play has to load the row now
    // selected.
    window->previewPanel()->Stop();
    click(CPreviewPanel::kPlayButton);
    EXPECT_NEAR(playedSeconds(), 2.0, 0.05);
    // With every row gone nothing plays and Play is off.
    click(1095);
    EXPECT_FALSE(play->isEnabled());
}

TEST_F(WindowTest, ALongAddShowsItsProgressAndCancelKeepsTheRowsSoFar) {
    const QString first = tone("first.flac", 1);
    QStringList paths;
    for (int i = 0; i < 200; ++i) {
        const QString link = mediaFile("copy " + std::to_string(1000 + i) + ".flac");
        std::filesystem::create_hard_link(first.toStdString(), link.toStdString());
        paths.append(link);
    }
    // The first files are probed at once and the rest wait until the add is cancelled, so
    // the add outlasts the delay before its box shows however fast the machine is.
    constexpr std::size_t kProbedAtOnce = 20;
    std::mutex gateLock;
    std::condition_variable_any gate;
    window->setProbePace([&](std::size_t index, const std::stop_token& stop) {
        if (index < kProbedAtOnce)
            return;
        std::unique_lock lock(gateLock);
        gate.wait(lock, stop, [] { return false; });
    });
    QString label;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QProgressDialog* box : window->findChildren<QProgressDialog*>())
            if (box->isVisible() && label.isEmpty() && list()->GetItemCount() > 0) {
                label = box->labelText();
                for (QPushButton* b : box->findChildren<QPushButton*>())
                    b->click();
            }
    });
    poll.start();
    addThroughDialog(paths);
    poll.stop();
    window->setProbePace({});
    EXPECT_TRUE(label.startsWith("Adding files... ")) << label.toStdString();
    const int added = list()->GetItemCount();
    EXPECT_GT(added, 0);
    EXPECT_LE(added, static_cast<int>(kProbedAtOnce));
    for (int r = 0; r < added; ++r)
        ASSERT_EQ(cell(r, 0), paths[r]);
    EXPECT_TRUE(button(1004)->isEnabled());
}

TEST_F(WindowTest, AnAddRunsFromTheEventLoopAndTheWindowTakesNoClicksUntilItEnds) {
    const QString first = tone("first.wav", 1);
    QStringList paths;
    for (int i = 0; i < 300; ++i) {
        const QString link = mediaFile("copy " + std::to_string(1000 + i) + ".wav");
        std::filesystem::create_hard_link(first.toStdString(), link.toStdString());
        paths.append(link);
    }
    chooser.fileAnswers.push_back(paths);
    // Clicked directly, because addThroughDialog would wait for the add to end and there would be
    // nothing left to observe.
    click(1000);
    // The click has returned with the add still under way: no event loop of its own.
    ASSERT_TRUE(window->addingFiles());
    click(1095); // Clear, before any row is in
    // Ends at the first row or at the end of the add, whichever comes first, so a fast add does
    // not keep it waiting.
    fixture::waitUntil([&] {
        QApplication::processEvents();
        return list()->GetItemCount() > 0 || !window->addingFiles();
    });
    // On a fast machine the add may be over by now. Clear would then work as usual and empty the
    // list, so the click is made just while the add is running.
    if (window->addingFiles())
        click(1095); // and with some rows in
    waitForAdding();
    // Had either click on Clear taken effect, rows would be missing here.
    ASSERT_EQ(list()->GetItemCount(), paths.size());
    for (int r = 0; r < list()->GetItemCount(); ++r)
        ASSERT_EQ(cell(r, 0), paths[r]);
    EXPECT_TRUE(button(1095)->isEnabled());
}
