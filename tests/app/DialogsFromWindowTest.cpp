// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs the main window opens: Setting, File Information, About (its button and the
// window menu), and files named at start.

#include "CAbout.h"
#include "CFileInfomation.h"
#include "CSettings.h"
#include "ConversionSettings.h"
#include "DialogFixture.h"
#include "ProgramPages.h"
#include "SavedDialogChoices.h"
#include "StartFiles.h"
#include "TaskColumns.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Drives the window's modal dialogs from inside their own event loops. A test first creates a
// ModalWatcher with the steps to take, then makes the click that opens the dialog; the watcher's
// timer finds the dialog, runs the steps and closes it, so the click can return. Texts read in the
// dialog are copied into locals of the test and compared afterwards, beside the shared conversion
// settings and the saved choices. The tests for files named at start need no dialog and wait for
// the list to fill instead.
template <class Control> Control* controlById(QWidget* dialog, int id) {
    return controlById<Control>(*dialog, id);
}

// Watches for the next modal dialog of type Dialog, from whatever event loop runs: runs
// `act` on it, then closes it if `act` left it open. A dialog of another type is closed
// too, so a test never hangs on a box it did not expect.
template <class Dialog> class ModalWatcher {
  public:
    // Polling starts here, so the watcher has to exist before the call that opens the dialog: that
    // call comes back only once the dialog is closed.
    explicit ModalWatcher(std::function<void(Dialog*)> act = {}) : act(std::move(act)) {
        QObject::connect(&poll, &QTimer::timeout, [this] { check(); });
        poll.start(10);
    }
    // Set before `act` runs, so it tells that the dialog appeared, not that the steps in it
    // succeeded.
    bool seen = false;
    bool other = false;

  private:
    void check() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before `act`, whose clicks may run events: a further tick would enter check()
        // again for the same dialog. It also means one watcher serves one dialog, and a second
        // opening needs a new watcher.
        poll.stop();
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (dialog) {
            seen = true;
            if (act)
                act(dialog);
        } else {
            other = true;
        }
        // `act` may have closed the dialog with OK or Escape; closing again is only for one still
        // on screen.
        if (modal->isVisible())
            modal->close();
    }
    std::function<void(Dialog*)> act;
    QTimer poll;
};

// Chooses an item as a user would. setCurrentIndex alone does not emit activated, which Qt keeps
// for user choices, so it is emitted by hand. A text the list lacks fails the test and leaves this
// function only; the caller's next steps still run.
void pick(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    ASSERT_GE(index, 0);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

class DialogsFromWindow : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The choices live outside the window and outlast a test, so each test starts from a fresh
        // value rather than from what the one before accepted.
        savedDialogChoices() = SavedDialogChoices();
    }
};

TEST_F(DialogsFromWindow, SettingOpensTheSettingsDialogAndItsOkReachesTheRecord) {
    addThroughDialog({tone("a.wav", 1)});
    ModalWatcher<CSettings> settings([](CSettings* d) {
        pick(controlById<QComboBox>(d, 1070), "320 kbps");
        pick(controlById<QComboBox>(d, 1068), "1 Channel Mono");
        QTest::mouseClick(controlById<QPushButton>(d, 1), Qt::LeftButton);
    });
    click(1115);
    EXPECT_TRUE(settings.seen);
    // The item's text has become a number: "320 kbps" is 320000 bits per second.
    EXPECT_EQ(conversionSettings().audioBitRate, 320000);
    EXPECT_EQ(conversionSettings().channels, 1);
    EXPECT_EQ(savedDialogChoices().profileId, 90106);

    // The profile chosen in the window decides what the dialog offers.
    window->profileSelector()->setCurrentIndex(1);
    QStringList encoders;
    // Only reads the encoder list and presses nothing; the watcher closes the dialog.
    ModalWatcher<CSettings> again([&encoders](CSettings* d) {
        QComboBox* list = controlById<QComboBox>(d, 1069);
        for (int i = 0; i < list->count(); ++i)
            encoders << list->itemText(i);
    });
    click(1115);
    EXPECT_TRUE(again.seen);
    EXPECT_EQ(encoders, QStringList({"WMA7", "WMA8"}));
}

// A profile switch puts the profile's defaults in force; the dialog then shows them, and a
// Cancel there leaves them for the run.
TEST_F(DialogsFromWindow, AfterAProfileSwitchTheDialogShowsWhatTheRunWrites) {
    addThroughDialog({tone("a.wav", 1)});
    typeOutputFolder(outputFolder());
    window->profileSelector()->setCurrentIndex(1);
    ModalWatcher<CSettings> choose([](CSettings* d) {
        // Both picks differ from the profile's defaults, WMA8 and 128 kbps, so the second look can
        // tell defaults from leftovers.
        pick(controlById<QComboBox>(d, 1069), "WMA7");
        pick(controlById<QComboBox>(d, 1070), "64 kbps");
        QTest::mouseClick(controlById<QPushButton>(d, 1), Qt::LeftButton);
    });
    click(1115);
    ASSERT_TRUE(choose.seen);
    // Goes away and back, because selecting the index already current would be no change and would
    // put no defaults in force.
    window->profileSelector()->setCurrentIndex(0);
    window->profileSelector()->setCurrentIndex(1);
    QString encoder, bitRate;
    ModalWatcher<CSettings> look([&](CSettings* d) {
        encoder = controlById<QComboBox>(d, 1069)->currentText();
        bitRate = controlById<QComboBox>(d, 1070)->currentText();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    click(1115);
    ASSERT_TRUE(look.seen);
    EXPECT_EQ(encoder, "WMA8");
    EXPECT_EQ(bitRate, "128 kbps");

    runWith(1004, [](CAVConvertDlg&) { return true; });
    const fixture::Decoded out = fixture::decode(outputFile("a.wma").toStdString());
    ASSERT_TRUE(out.ok);
    // The written file is decoded to compare it with what the dialog showed: wmav2 is FFmpeg's
    // name for WMA8, while WMA7 would be wmav1.
    EXPECT_EQ(out.codec, "wmav2");
    EXPECT_EQ(out.bitRate, 128000);
}

// The profile and the dialog's choices are there again at the next start; a new user starts
// at MP3 128 kbps, and Default brings the profile's own choices back for the next start too.
TEST_F(DialogsFromWindow, TheProfileAndTheDialogsChoicesAreRememberedForTheNextStart) {
    EXPECT_EQ(window->profileSelector()->currentIndex(), 0);
    EXPECT_EQ(conversionSettings().audioBitRate, 128000);
    const QString song = tone("a.wav", 1);
    addThroughDialog({song});
    window->profileSelector()->setCurrentIndex(1);
    ModalWatcher<CSettings> choose([](CSettings* d) {
        pick(controlById<QComboBox>(d, 1069), "WMA7");
        pick(controlById<QComboBox>(d, 1070), "64 kbps");
        pick(controlById<QComboBox>(d, 1068), "1 Channel Mono");
        QTest::mouseClick(controlById<QPushButton>(d, 1), Qt::LeftButton);
    });
    click(1115);
    ASSERT_TRUE(choose.seen);

    // Stands for a restart: puts a new window in place of the old one, opens the settings dialog
    // and returns the texts it shows. With restoreDefaults it also presses Default and then OK,
    // after the texts were taken, so the effect is seen only by the next call.
    const auto shownAtNextStart = [&](bool restoreDefaults) {
        window = startWindow();
        addThroughDialog({song});
        QStringList shown;
        ModalWatcher<CSettings> look([&](CSettings* d) {
            // The order of these ids is the order of the expected lists: encoder, bit rate,
            // channels.
            for (int id : {1069, 1070, 1068})
                shown << controlById<QComboBox>(d, id)->currentText();
            if (restoreDefaults) {
                QTest::mouseClick(controlById<QPushButton>(d, 1072), Qt::LeftButton);
                QTest::mouseClick(controlById<QPushButton>(d, 1), Qt::LeftButton);
            }
        });
        click(1115);
        EXPECT_TRUE(look.seen);
        return shown;
    };
    // Still the choices accepted before the restart, although this call presses Default; the call
    // below shows what Default left behind.
    EXPECT_EQ(shownAtNextStart(true), QStringList({"WMA7", "64 kbps", "1 Channel Mono"}));
    EXPECT_EQ(window->profileSelector()->currentIndex(), 1);
    EXPECT_EQ(shownAtNextStart(false), QStringList({"WMA8", "128 kbps", "2 Channel Stereo"}));
    EXPECT_EQ(conversionSettings().audioBitRate, 128000);
    EXPECT_EQ(conversionSettings().audioCodecText, "WMA8");

    // A profile chosen in the window is the next start's, with its own defaults.
    window->profileSelector()->setCurrentIndex(0);
    // The dialog is not opened between the profile change and this start, so the change alone must
    // have been remembered.
    window = startWindow();
    EXPECT_EQ(window->profileSelector()->currentIndex(), 0);
    EXPECT_EQ(conversionSettings().audioCodecText, "MP3");
    EXPECT_EQ(conversionSettings().audioBitRate, 128000);
}

TEST_F(DialogsFromWindow, FileInformationShowsTheFirstSelectedTask) {
    // The second file is encoded at 96k so that its bit rate, "96 Kbps" below, cannot come from a
    // default.
    const QString a = tone("first.wav", 1), b = tone("second.mp3", 2, "-b:a 96k");
    addThroughDialog({a, b});
    // Row 0 is deselected explicitly, which makes row 1 the first selected task and tells
    // selection apart from position.
    list()->SetItemSelected(0, false);
    list()->SetItemSelected(1, true);
    QStringList shown;
    ModalWatcher<CFileInfomation> info([&shown](CFileInfomation* d) {
        for (int id : {1075, 1004, 1122, 1124})
            shown << controlById<QLineEdit>(d, id)->text();
        QTest::mouseClick(controlById<QPushButton>(d, 1106), Qt::LeftButton);
    });
    window->openFileInformation();
    EXPECT_TRUE(info.seen);
    // The length is compared with the list's own cell rather than a fixed time, so the two views
    // must agree whatever length the encoder gave the file.
    EXPECT_EQ(shown, QStringList({"second.mp3", cell(1, TaskColumn::EndTime), "96 Kbps",
                                  "2 Channel stereo"}));
}

TEST_F(DialogsFromWindow, FileInformationOpensNothingWithoutASelectionOrAReadableFile) {
    const QString a = tone("gone.wav", 1);
    addThroughDialog({a});
    // QDialog matches dialogs of every derived class, and one watcher covers both calls below.
    ModalWatcher<QDialog> any;
    list()->SetItemSelected(0, false);
    window->openFileInformation();
    // The file went away since it was added: the probe fails and nothing opens.
    QFile::remove(a);
    list()->SetItemSelected(0, true);
    window->openFileInformation();
    // Leaves the 10 ms poll a few turns to notice a dialog that opened without blocking.
    QTest::qWait(50);
    EXPECT_FALSE(any.seen);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(DialogsFromWindow, AboutFromItsButtonAndTheWindowMenuOpensPagesThroughTheDesktop) {
    ModalWatcher<CAbout> about([](CAbout* d) {
        QLabel* support = controlById<QLabel>(d, 1101);
        // Clicks 8 pixels from the left edge at half height, where the label's link is hit; the
        // page opened proves the hit.
        QTest::mouseClick(support, Qt::LeftButton, {}, QPoint(8, support->height() / 2));
        QLabel* home = controlById<QLabel>(d, 1102);
        QTest::mouseClick(home, Qt::LeftButton, {}, QPoint(8, home->height() / 2));
        QTest::mouseClick(controlById<QPushButton>(d, 1), Qt::LeftButton);
    });
    click(1098);
    EXPECT_TRUE(about.seen);
    EXPECT_EQ(opened.opened, QList<QUrl>({QUrl::fromLocalFile(helpPagePath()),
                                          QUrl::fromLocalFile(aboutPagePath())}));

    // The window menu's "Sorvanta..." opens the same box.
    QTimer::singleShot(0, [] {
        // Runs inside the menu's own loop, since it was queued before the right click. A popup
        // menu is not a modal widget, so the watcher below does not take it for the dialog.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == "Sorvanta...")
                chooseInMenu(menu, a);
    });
    // Has no steps of its own: it notes the About box and closes it, which lets the right click
    // below return.
    ModalWatcher<CAbout> fromMenu;
    QTest::mouseClick(window.get(), Qt::RightButton, {}, QPoint(300, 20));
    EXPECT_TRUE(fromMenu.seen);
}

TEST_F(DialogsFromWindow, FilesNamedAtStartAreAddedAsAddAddsThem) {
    const QString a = tone("one.wav", 1), b = tone("two.wav", 2);
    const QString previous = QDir::currentPath();
    // Relative names are resolved against the current folder, so the test moves to the media
    // folder for the call and goes back before anything is checked.
    QDir::setCurrent(mediaFile(""));
    // Five arguments give three files: the program's name and the empty text are dropped, the file
    // URL becomes a path, and "./missing.wav" becomes a full path although no such file exists.
    const QStringList files = filesFromArguments(
        {"sorvanta", "one.wav", QUrl::fromLocalFile(b).toString(), "", "./missing.wav"});
    QDir::setCurrent(previous);
    EXPECT_EQ(files, QStringList({a, b, mediaFile("missing.wav")}));

    addFilesAtStart(*window, files);
    // Rows appear while events run, so the test waits for both; waitForAdding then covers the
    // missing file, which adds no row but a message.
    EXPECT_TRUE(QTest::qWaitFor([this] { return list()->GetItemCount() == 2; }, 20000));
    waitForAdding();
    EXPECT_EQ(cell(0, TaskColumn::SourceFile), a);
    EXPECT_EQ(cell(1, TaskColumn::SourceFile), b);
    EXPECT_TRUE(list()->GetCheck(0) && list()->GetCheck(1));
    EXPECT_EQ(cell(1, TaskColumn::OutputFormat), "MP3-MPEG Layer-3 Audio(*.mp3)");
    EXPECT_EQ(messages.texts(),
              QStringList({"File:missing.wav is invalid! (No such file or directory)"}));
}

} // namespace
