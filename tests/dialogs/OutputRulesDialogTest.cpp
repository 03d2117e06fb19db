// SPDX-License-Identifier: GPL-3.0-or-later
#include "COutputRules.h"
#include "DialogFixture.h"
#include "IniFile.h"
#include "MediaFixture.h"
#include "OutputRulesSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

// Drives the output rules dialog by keyboard and mouse and checks the preview it computes and the
// rules it hands back. SetUp makes two sources named x.wav and an output folder that already holds
// x.mp3, so names clash from the start. The tests change controls through pick and typeInto, then
// read the result with previewRows. The dialog works on an OutputRules by reference: OK changes it
// and the settings file, Cancel changes neither. PrintTo lets GoogleTest show a QString as text
// when a comparison of such rows fails.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Each lookup also names the widget type. kPattern is an editable combo box, so text is typed into
// its lineEdit(), while kRoot and kMissing are plain line edits.
enum Id {
    kOk = 1,
    kCancel = 2,
    kPlace = 1151,
    kRoot = 1152,
    kName = 1153,
    kPattern = 1154,
    kMissing = 1155,
    kWindows = 1156,
    kExisting = 1157,
    kPreview = 1158,
    kDefault = 1159,
    kProblem = 1160,
    kCovers = 1161,
    kCueSheet = 1162,
};

// Two sources of the same name in two folders, one tagged, and an output folder that
// already holds one of the names.
class OutputRulesDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(media.path() / "a");
        std::filesystem::create_directories(media.path() / "b");
        // The tags test two kinds of character. The slash in AC/DC would make a folder and is
        // replaced in each case, giving AC_DC; the question mark in What? is replaced only when
        // the Windows box is ticked.
        tagged = fixture::tone(media, "a/x.wav", 0.2, 44100, 2,
                               "-metadata artist=AC/DC -metadata 'title=What?'");
        // Without tags, so a pattern's fields fall back to the text for missing values.
        untagged = fixture::tone(media, "b/x.wav", 0.2);
        // The temporary stream closes at the end of the statement, so x.mp3 exists before a dialog
        // looks for it.
        std::ofstream(out.file("x.mp3")) << "there";
        preview.outputFolder = QString::fromStdString(out.path().string());
        preview.extension = ".mp3";
        preview.sources = {{tagged, "", {}}, {untagged, "", {}}};
        // Counted from 0: the second source is the row the preview should make current.
        preview.selected = 1;
    }

    // The preview's rows as "output|note".
    static QStringList previewRows(COutputRules& dialog) {
        auto* list = controlById<QTreeWidget>(dialog, kPreview);
        QStringList rows;
        // Columns 1 and 2 hold the output and the note; column 0 is not compared. A row without a
        // note ends in a bare bar, as in "a/x.mp3|".
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(1) + "|" + list->topLevelItem(i)->text(2);
        return rows;
    }

    // Picks item `index` of a list with the keyboard, as a user would.
    static void pick(COutputRules& dialog, int id, int index) {
        auto* list = controlById<QComboBox>(dialog, id);
        list->setFocus();
        // Home goes to item 0, then each Down moves one on, so the dialog also handles the items
        // passed on the way. Keys do nothing on a disabled list, which the assert below catches
        // unless the index already matches.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), index);
    }

    static void typeInto(QWidget* edit, const QString& text) {
        edit->setFocus();
        // Selecting all and deleting first makes the text replace the old one. The dialog sees
        // each key, so half-typed patterns such as "{artist" pass through it before the final
        // text.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Two separate folders, so an output placed next to its source does not meet the x.mp3 planted
    // in out.
    fixture::TempFolder media;
    fixture::TempFolder out;
    std::string tagged, untagged;
    OutputRulesPreview preview;
};

TEST_F(OutputRulesDialog, PreviewNamesTheTasksAsTheChoicesChange) {
    OutputRules rules;
    COutputRules dialog(rules, QString(), preview);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // What a new user has: flat in the output folder, both kept; the existing x.mp3 and
    // the first task push the names on.
    EXPECT_EQ(previewRows(dialog), QStringList({"x(0).mp3|The name exists: a new name",
                                                "x(1).mp3|The name exists: a new name"}));
    auto* list = controlById<QTreeWidget>(dialog, kPreview);
    EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 1);
    // The root serves only the source tree and the pattern only names made from a pattern; both
    // wait for their choice.
    EXPECT_FALSE(controlById<QLineEdit>(dialog, kRoot)->isEnabled());
    EXPECT_FALSE(controlById<QComboBox>(dialog, kPattern)->isEnabled());

    // Next to the source, the rows carry full paths. The two outputs lie in different folders, so
    // neither needs a new name.
    pick(dialog, kPlace, 1);
    EXPECT_EQ(previewRows(dialog),
              QStringList({QString::fromStdString((media.path() / "a/x.mp3").string()) + "|",
                           QString::fromStdString((media.path() / "b/x.mp3").string()) + "|"}));

    pick(dialog, kPlace, 2);
    EXPECT_TRUE(controlById<QLineEdit>(dialog, kRoot)->isEnabled());
    // No root was typed, yet a and b remain: they are what is left below the folder the two
    // sources share.
    EXPECT_EQ(previewRows(dialog), QStringList({"a/x.mp3|", "b/x.mp3|"}));

    pick(dialog, kName, 1);
    typeInto(controlById<QComboBox>(dialog, kPattern)->lineEdit(), "{artist}/{title}");
    typeInto(controlById<QLineEdit>(dialog, kMissing), "None");
    // The slash in the pattern makes a folder, the one inside the tag does not: AC/DC and What?
    // give AC_DC/What?.mp3. The untagged source takes None for both fields.
    EXPECT_EQ(previewRows(dialog), QStringList({"a/AC_DC/What?.mp3|", "b/None/None.mp3|"}));
    QTest::mouseClick(controlById<QCheckBox>(dialog, kWindows), Qt::LeftButton);
    EXPECT_EQ(previewRows(dialog), QStringList({"a/AC_DC/What_.mp3|", "b/None/None.mp3|"}));

    // An unusable pattern says why and cannot be taken.
    typeInto(controlById<QComboBox>(dialog, kPattern)->lineEdit(), "{artist");
    EXPECT_FALSE(controlById<QPushButton>(dialog, kOk)->isEnabled());
    EXPECT_FALSE(controlById<QLabel>(dialog, kProblem)->text().isEmpty());
    EXPECT_TRUE(previewRows(dialog).isEmpty());

    // Skipping: the output already there skips its task.
    QTest::mouseClick(controlById<QPushButton>(dialog, kDefault), Qt::LeftButton);
    // Default puts the plain source name back, so the broken pattern no longer counts and OK is
    // free again.
    EXPECT_TRUE(controlById<QPushButton>(dialog, kOk)->isEnabled());
    // A skipped task takes no name, so both rows say x.mp3 instead of moving on to x(0) and x(1).
    pick(dialog, kExisting, 1);
    EXPECT_EQ(previewRows(dialog),
              QStringList({"x.mp3|Skipped: it exists", "x.mp3|Skipped: it exists"}));
}

// Next to a source whose output name is its own (a WAV to WAV), skipping still converts it
// under a new name, as the run does: a source is never its own existing output.
TEST_F(OutputRulesDialog, PreviewNeverTakesTheSourceForItsExistingOutput) {
    OutputRules rules;
    rules.place = OutputPlace::nextToSource;
    rules.skipExisting = true;
    preview.extension = ".wav";
    // The rows are read without showing the dialog; the preview is already filled from the rules
    // and sources it was given.
    COutputRules dialog(rules, QString(), preview);
    // The source a/x.wav occupies the name the output wants. Taken for an earlier output it would
    // be skipped; instead the next name, x(0).wav, is used.
    const QString a = QString::fromStdString((media.path() / "a/x(0).wav").string());
    const QString b = QString::fromStdString((media.path() / "b/x(0).wav").string());
    EXPECT_EQ(previewRows(dialog), QStringList({a + "|The name exists: a new name",
                                                b + "|The name exists: a new name"}));
}

TEST_F(OutputRulesDialog, OkTakesAndWritesTheRulesCancelChangesNothing) {
    const QString file = QString::fromStdString(out.file("Path_Registration.ini"));
    OutputRules rules;
    rules.covers.largest = 500; // the settings file's alone: the dialog keeps it
    {
        COutputRules dialog(rules, file, preview);
        dialog.show();
        // The order matters: the root takes keys only after the source tree is picked, and the
        // pattern only after the name choice below.
        pick(dialog, kPlace, 2);
        typeInto(controlById<QLineEdit>(dialog, kRoot),
                 QString::fromStdString(media.path().string()));
        pick(dialog, kName, 1);
        typeInto(controlById<QComboBox>(dialog, kPattern)->lineEdit(), "{track:02} {title}");
        pick(dialog, kExisting, 1);
        auto* covers = controlById<QCheckBox>(dialog, kCovers);
        EXPECT_TRUE(covers->isChecked());
        // Covers start ticked and the cue sheet unticked, so one click on each reverses both
        // defaults.
        QTest::mouseClick(covers, Qt::LeftButton);
        QTest::mouseClick(controlById<QCheckBox>(dialog, kCueSheet), Qt::LeftButton);
        QTest::mouseClick(controlById<QPushButton>(dialog, kOk), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(rules.place, OutputPlace::sourceTree);
    EXPECT_EQ(rules.treeRoot, media.path().string());
    EXPECT_EQ(rules.namePattern, "{track:02} {title}");
    EXPECT_TRUE(rules.skipExisting);
    EXPECT_FALSE(rules.covers.fromFolder);
    EXPECT_EQ(rules.covers.largest, 500);
    EXPECT_TRUE(rules.cueSheet);
    // Read back from the file, so this checks the writing and the reading together.
    const OutputRules stored = readOutputRulesSettings(IniFile(file.toStdString()));
    EXPECT_FALSE(stored.covers.fromFolder);
    EXPECT_EQ(stored.place, OutputPlace::sourceTree);
    EXPECT_EQ(stored.treeRoot, rules.treeRoot);
    EXPECT_EQ(stored.namePattern, rules.namePattern);
    EXPECT_TRUE(stored.skipExisting);
    EXPECT_TRUE(stored.cueSheet);

    // Reopened, it shows the rules in force; Cancel keeps them.
    COutputRules again(rules, file, preview);
    again.show();
    EXPECT_EQ(controlById<QComboBox>(again, kPlace)->currentIndex(), 2);
    EXPECT_EQ(controlById<QComboBox>(again, kPattern)->currentText(), "{track:02} {title}");
    EXPECT_FALSE(controlById<QCheckBox>(again, kCovers)->isChecked());
    EXPECT_TRUE(controlById<QCheckBox>(again, kCueSheet)->isChecked());
    // Neither source has a track number, so {track:02} becomes Unknown. The question mark stays
    // because the Windows box was not ticked.
    EXPECT_EQ(previewRows(again), QStringList({"a/Unknown What?.mp3|", "b/Unknown Unknown.mp3|"}));
    pick(again, kPlace, 0);
    QTest::mouseClick(controlById<QPushButton>(again, kCancel), Qt::LeftButton);
    EXPECT_EQ(rules.place, OutputPlace::sourceTree);
    // The file is read afresh, so a place written by Cancel would show up here.
    EXPECT_EQ(readOutputRulesSettings(IniFile(file.toStdString())).place, OutputPlace::sourceTree);
}

} // namespace
