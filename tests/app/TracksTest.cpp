// SPDX-License-Identifier: GPL-3.0-or-later
// Tracks and parts in the task list: a cue sheet added gives one row per track of its
// image, and the clip dialog's "Add as new task" gives a row per range marked.

#include "CClipDialog.h"
#include "CClipPictureArea.h"
#include "COutputRules.h"
#include "ClipDialogScript.h"
#include "ControlIds.h"
#include "SilenceFinder.h"
#include "TaskColumns.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// INDEX times are minutes:seconds:frames with 75 frames to a second. Track 2 thus starts at frame
// 75 + 40 = 115 (about 1.53 s) and track 3 at 2 * 75 + 30 = 180 (2.4 s). Neither is a whole
// second, so a range rounded to the seconds the list shows gives a wrong length.
const char* const kSheet = "PERFORMER \"The Band\"\nTITLE \"The Album\"\n"
                           "FILE \"album.flac\" WAVE\n"
                           "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
                           "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 00 00:01:00\n"
                           "    INDEX 01 00:01:40\n"
                           "  TRACK 03 AUDIO\n    TITLE \"Three\"\n    INDEX 01 00:02:30\n";

// An ASSERT here leaves only this helper: the test is marked failed but goes on. The text is
// flushed to disk when the QFile closes at the end of the scope, so the file is complete once the
// call returns.
void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST_F(WindowTest, ADroppedCueSheetGivesARowPerTrackAndEachConvertsItsRange) {
    const QString image = tone("album.flac", 4, "-c:a flac");
    writeText(mediaFile("album.cue"), kSheet);
    dropOn(window.get(), {mediaFile("album.cue")});
    waitForAdding();
    ASSERT_EQ(list()->GetItemCount(), 3);
    EXPECT_TRUE(messages.messages.isEmpty());
    // The list shows the starts cut down to whole seconds: 1.53 s reads 00:00:01 and 2.4 s reads
    // 00:00:02. The exact starts show only in the lengths of the outputs further down.
    const char* const starts[] = {"00:00:00", "00:00:01", "00:00:02"};
    const char* const ends[] = {"00:00:01", "00:00:02", "00:00:04"};
    const char* const labels[] = {"01 One", "02 Two", "03 Three"};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(row, TaskColumn::SourceFile), image);
        EXPECT_EQ(cell(row, TaskColumn::StartTime), starts[row]);
        EXPECT_EQ(cell(row, TaskColumn::EndTime), ends[row]);
        EXPECT_EQ(cell(row, TaskColumn::TrackLabel), labels[row]);
        EXPECT_EQ(list()->GetItemToolTip(row, TaskColumn::SourceFile),
                  QStringLiteral("%1, track %2").arg(image).arg(row + 1));
    }

    list()->SetAllChecks(true);
    typeOutputFolder(outputFolder());
    // The step has nothing to do, so it answers true at the first sight of the progress dialog.
    // The outputs can be read straight after, as runWith returns only when the click that started
    // the run has returned.
    runWith(1004, [](CAVConvertDlg&) { return true; });
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.texts().join(", ").toStdString();
    // The pregap of track 2 (frames 75 to 115) is the end of track 1.
    const std::int64_t lengths[] = {115 * 588, (180 - 115) * 588, 4 * 44100 - 180 * 588};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const fixture::Decoded d =
            fixture::decode(outputFile(QString(labels[row]) + ".mp3").toStdString());
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.playedSamples(), lengths[row]);
        // The label is the track number, a space and the title, so dropping three characters turns
        // "01 One" into the title tag "One".
        EXPECT_EQ(d.tags.at("title"), std::string(labels[row]).substr(3));
        EXPECT_EQ(d.tags.at("album"), "The Album");
        EXPECT_EQ(d.tags.at("track"), std::to_string(row + 1) + "/3");
    }
}

// Three rows, not four, show that the image lying beside its sheet in the folder is not also added
// as a whole file. The second sheet names a file that does not exist: it gives a message and no
// row, and does not hinder the tracks of the first.
TEST_F(WindowTest, ADroppedFolderOfAnImageAndItsSheetGivesOnlyTheTracks) {
    QDir(mediaFile("")).mkdir("album");
    const QString image = tone("album/album.flac", 4, "-c:a flac");
    writeText(mediaFile("album/album.cue"), kSheet);
    // Only the file name in the sheet changes, so the missing image is the one difference from the
    // sheet that works.
    writeText(mediaFile("lost.cue"), QByteArray(kSheet).replace("album.flac", "gone.flac"));
    dropOn(window.get(), {mediaFile("album"), mediaFile("lost.cue")});
    waitForAdding();
    ASSERT_EQ(list()->GetItemCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(cell(row, TaskColumn::TrackLabel).isEmpty()) << row;
    EXPECT_EQ(messages.texts(),
              QStringList({"File:lost.cue is invalid! (its file gone.flac is missing)"}));
}

TEST_F(WindowTest, AddAsNewTaskPutsEachMarkedRangeBelowTheRowAndKeepsTheDialogOpen) {
    addThroughDialog({tone("talk.wav", 4), tone("other.wav", 1)});
    // The range is set on the row before the dialog opens, so the first press of the add button
    // takes it over as it stands, without marking anything in the dialog.
    list()->SetItemText(0, TaskColumn::StartTime, "00:00:01");
    list()->SetItemText(0, TaskColumn::EndTime, "00:00:03");
    list()->SetItemSelected(0, true);
    bool stayedOpen = false;
    // The script has to exist before click(1001), because that click returns only after the dialog
    // has closed. For the same reason stayedOpen is written inside the script and checked after
    // the click.
    DialogScript script({[&](CClipDialog* dialog) {
        press(dialog, CClipDialog::kAddPartButton);
        press(dialog, CClipDialog::kResetButton);
        press(dialog, CClipDialog::kAddPartButton);
        stayedOpen = dialog->isVisible();
        press(dialog, CClipDialog::kCancelButton);
    }});
    click(1001);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(list()->GetItemCount(), 4);
    const QString talk = mediaFile("talk.wav");
    // Within one opening of the dialog each new part goes below the part added before it: first 1
    // to 3 s, then the whole 0 to 4 s after the reset. Row 0 keeps its own 1 to 3 s, since Cancel
    // discards the reset for the task itself, and the other file moves down to the last row.
    const struct {
        QString path;
        const char* start;
        const char* end;
    } expected[] = {{talk, "00:00:01", "00:00:03"},
                    {talk, "00:00:01", "00:00:03"},
                    {talk, "00:00:00", "00:00:04"},
                    {mediaFile("other.wav"), "00:00:00", "00:00:01"}};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(row, TaskColumn::SourceFile), expected[row].path);
        EXPECT_EQ(cell(row, TaskColumn::StartTime), expected[row].start);
        EXPECT_EQ(cell(row, TaskColumn::EndTime), expected[row].end);
        EXPECT_EQ(cell(row, TaskColumn::Status), " Ready");
        EXPECT_TRUE(list()->GetCheck(row));
    }

    // Each part is its own output, named as the file's outputs are.
    typeOutputFolder(outputFolder());
    runWith(1004, [](CAVConvertDlg&) { return true; });
    // All three rows come from talk.wav, so their names collide and the later ones get (0) and (1)
    // in row order. The lengths tell them apart: two seconds for the row and its first part, four
    // for the part added after the reset.
    EXPECT_EQ(fixture::decode(outputFile("talk.mp3").toStdString()).playedSamples(), 2 * 44100);
    EXPECT_EQ(fixture::decode(outputFile("talk(0).mp3").toStdString()).playedSamples(), 2 * 44100);
    EXPECT_EQ(fixture::decode(outputFile("talk(1).mp3").toStdString()).playedSamples(), 4 * 44100);
}

// The parts of a file are numbered by {part} in the order they start, whichever was added
// first; the whole file has none. The Output rules preview names them as the run does.
TEST_F(WindowTest, PartsAreNumberedInTimeOrderInThePreviewAndTheRun) {
    addThroughDialog({tone("talk.wav", 4), tone("other.wav", 1)});
    // Each range marked on the first row and added below it: the later part comes first.
    for (const auto& [start, end] : {std::pair{"00:00:00", "00:00:01"}, {"00:00:01", "00:00:04"}}) {
        // The dialog is opened anew for each range, and a part goes directly below the selected
        // row. The range 1 to 4 s added second therefore pushes 0 to 1 s down to row 2, which puts
        // list order and time order at odds.
        list()->SetItemText(0, TaskColumn::StartTime, start);
        list()->SetItemText(0, TaskColumn::EndTime, end);
        list()->SetItemSelected(0, true);
        DialogScript script({[](CClipDialog* dialog) {
            press(dialog, CClipDialog::kAddPartButton);
            press(dialog, CClipDialog::kCancelButton);
        }});
        click(1001);
    }
    // Row 0 still holds the last range marked. Setting it back to the full four seconds makes it
    // the whole file, which must get no part number.
    list()->SetItemText(0, TaskColumn::StartTime, "00:00:00");
    list()->SetItemText(0, TaskColumn::EndTime, "00:00:04");
    ASSERT_EQ(list()->GetItemCount(), 4);
    ASSERT_EQ(cell(1, TaskColumn::StartTime), "00:00:01");
    list()->SetAllChecks(true);
    typeOutputFolder(outputFolder());

    QStringList previewed;
    // Queued before click(1078), since that click does not return while the dialog is open; the
    // timer fires in the dialog's own event loop. It may also fire before the dialog is up, hence
    // the wait for a modal widget.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto* dialog = qobject_cast<COutputRules*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        controlById<QComboBox>(*dialog, 1153)->setCurrentIndex(1);
        QLineEdit* pattern = controlById<QComboBox>(*dialog, 1154)->lineEdit();
        // Typed keys replace selected text, so selecting everything first leaves no remains of the
        // former pattern.
        pattern->selectAll();
        QTest::keyClicks(pattern, "{filename} - {part:02}");
        auto* preview = controlById<QTreeWidget>(*dialog, 1158);
        for (int i = 0; i < preview->topLevelItemCount(); ++i)
            previewed << preview->topLevelItem(i)->text(1);
        // Closing the dialog lets click(1078) return, so the preview has to be read before this.
        QTest::mouseClick(controlById<QPushButton>(*dialog, 1), Qt::LeftButton);
    });
    click(1078);
    // In row order: the whole file, the part from 1 s, the part from 0 s, the other file. The part
    // from 1 s is number 02 although it stands first. Where there is no part number, the " - "
    // before it goes too, giving "talk.mp3" and not "talk - .mp3".
    EXPECT_EQ(previewed, QStringList({"talk.mp3", "talk - 02.mp3", "talk - 01.mp3", "other.mp3"}));

    runWith(1004, [](CAVConvertDlg&) { return true; });
    // Names alone would not show swapped contents, so the lengths are checked too: 01 must hold
    // the one second from 0 to 1 s, and 02 the three seconds from 1 to 4 s.
    const struct {
        const char* name;
        int seconds;
    } outputs[] = {{"talk.mp3", 4}, {"talk - 01.mp3", 1}, {"talk - 02.mp3", 3}, {"other.mp3", 1}};
    for (const auto& output : outputs)
        EXPECT_EQ(fixture::decode(outputFile(output.name).toStdString()).playedSamples(),
                  output.seconds * 44100)
            << output.name;
}

TEST_F(WindowTest, ATracksClipDialogOpensOnItsRangeAndOkKeepsItExact) {
    tone("album.flac", 4, "-c:a flac");
    writeText(mediaFile("album.cue"), kSheet);
    dropOn(window.get(), {mediaFile("album.cue")});
    waitForAdding();
    ASSERT_EQ(list()->GetItemCount(), 3);
    // The start and end cells hold whole seconds only. This column carries the track's precise
    // range, so it is the one to compare for a loss of precision.
    const QString exact = cell(1, TaskColumn::TrackRange);
    ASSERT_FALSE(exact.isEmpty());
    QStringList shown;
    // The texts are read before any button is pressed, so each entry in shown is the range the
    // dialog opened with. Row 0 is deselected each time so that the dialog opens for row 1, the
    // second track.
    const auto answerWith = [&](std::vector<int> presses) {
        DialogScript script({[&shown, presses](CClipDialog* dialog) {
            shown << controlById<QLabel>(dialog, CClipDialog::kBeginText)->text() + "-" +
                         controlById<QLabel>(dialog, CClipDialog::kEndText)->text();
            for (int id : presses)
                press(dialog, id);
        }});
        list()->SetItemSelected(0, false);
        list()->SetItemSelected(1, true);
        click(1001);
    };
    answerWith({CClipDialog::kOkButton});
    EXPECT_EQ(cell(1, TaskColumn::TrackRange), exact);
    // The second opening shows the same range again, as the first OK changed nothing. Reset
    // followed by OK then gives up the track's range: the exact range is emptied and the row
    // covers the whole four seconds of the image.
    answerWith({CClipDialog::kResetButton, CClipDialog::kOkButton});
    EXPECT_EQ(shown, QStringList({"00:00:01-00:00:02", "00:00:01-00:00:02"}));
    EXPECT_EQ(cell(1, TaskColumn::TrackRange), "");
    EXPECT_EQ(cell(1, TaskColumn::StartTime), "00:00:00");
    EXPECT_EQ(cell(1, TaskColumn::EndTime), "00:00:04");
}

// The settings file's track choices, read at the start: a cue sheet's sound before track 1
// is a row of its own, and a run trims the silence off each task's ends.
TEST_F(WindowTest, TheTrackChoicesOfTheSettingsApplyToAddsAndRuns) {
    // The choices are read when a window starts, so the one the fixture opened is closed, the
    // settings are written, and a new window is started on them.
    window.reset();
    QDir().mkpath(programFolder() + "/bin");
    writeText(settingsFile(), "[Tracks]\nTrimSilence=1\nHiddenTrack=1\n");
    window = startWindow();
    tone("album.flac", 6, "-c:a flac");
    // Track 1 starts at 2 s, which leaves two seconds of sound before it. Two tracks thus give
    // three rows, the first numbered 00 and ending where track 1 begins.
    writeText(mediaFile("album.cue"),
              "FILE \"album.flac\" WAVE\n"
              "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:02:00\n"
              "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 01 00:04:00\n");
    dropOn(window.get(), {mediaFile("album.cue")});
    waitForAdding();
    ASSERT_EQ(list()->GetItemCount(), 3);
    EXPECT_EQ(cell(0, TaskColumn::TrackLabel), "00 album");
    EXPECT_EQ(cell(0, TaskColumn::EndTime), "00:00:02");
    EXPECT_EQ(cell(1, TaskColumn::TrackLabel), "01 One");
    // The list is emptied so that the run below converts only the recording with silent ends.
    list()->DeleteAllItems();

    // The pair gives the stretch that has sound: 1.5 to 4.5 s of a file of 7 s. Trimming leaves
    // these three seconds plus a margin kept at each end.
    const QString talk =
        QString::fromStdString(fixture::soundWithPauses(media, "talk.wav", {{1.5, 4.5}}, 7));
    addThroughDialog({talk});
    typeOutputFolder(outputFolder());
    runWith(1004, [](CAVConvertDlg&) { return true; });
    const fixture::Decoded trimmed = fixture::decode(outputFile("talk.mp3").toStdString());
    ASSERT_TRUE(trimmed.ok);
    EXPECT_NEAR(double(trimmed.playedSamples()) / 44100, 3 + 2 * kSilenceMarginSeconds, 0.05);
}

// Find silences proposes a cut in each pause of the recording, drawn on the waveform; a cut
// selected and dropped with Delete joins its parts, one dragged moves them, and the parts
// come in as rows below the task that convert their exact ranges.
TEST_F(WindowTest, SilencesFoundInTheClipDialogBecomeRowsOfTheirParts) {
    // The pairs are the stretches of sound, so the pauses between them are 3 to 6, 10 to 12.5 and
    // 15.5 to 20.5 s. The silence before 1 s and after 22.5 s lies at the ends and gets no cut; it
    // is left out of the outer parts instead.
    const QString concert = QString::fromStdString(fixture::soundWithPauses(
        media, "concert.wav", {{1, 3}, {6, 10}, {12.5, 15.5}, {20.5, 22.5}}, 24));
    addThroughDialog({concert});
    list()->SetItemSelected(0, true);
    std::vector<TimeStretch> found, moved;
    QString foundText, droppedText;
    DialogScript script({[&](CClipDialog* dialog) {
        CClipPictureArea* area = dialog->pictureArea();
        auto* find = controlById<QPushButton>(dialog, CClipDialog::kFindSilencesButton);
        auto* add = controlById<QPushButton>(dialog, CClipDialog::kAddPartsButton);
        auto* text = controlById<QLabel>(dialog, CClipDialog::kSilenceText);
        EXPECT_FALSE(add->isEnabled());
        EXPECT_FALSE(find->toolTip().isEmpty());
        // The button is not usable at once. qWaitFor keeps the event loop running, so the dialog
        // can get ready meanwhile.
        EXPECT_TRUE(QTest::qWaitFor([&] { return find->isEnabled(); }, 10000));
        press(dialog, CClipDialog::kFindSilencesButton);
        found = area->cuts();
        foundText = text->text();
        EXPECT_FALSE(area->toolTip().isEmpty());
        // Without three cuts the indexes below would run past the end of found. The dialog is
        // cancelled before leaving, as click(1001) would otherwise not return; the size check
        // after the click then reports the failure.
        if (found.size() != 3) {
            press(dialog, CClipDialog::kCancelButton);
            return;
        }
        const int y = area->height() / 2;
        // The first cut: selected by a click on its band, dropped by Delete.
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->xOfSeconds(found[0].middle()), y));
        EXPECT_EQ(area->selectedCut(), 0);
        QTest::keyClick(area, Qt::Key_Delete);
        droppedText = text->text();
        // The last one dragged a second to the right.
        const int from = area->xOfSeconds(found[2].middle());
        const int to = area->xOfSeconds(found[2].middle() + 1);
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(from, y));
        // A move event has no button that caused it, so the button is NoButton, while the held
        // buttons must include the left one for the move to count as a drag.
        QMouseEvent drag(QEvent::MouseMove, QPointF(to, y), area->mapToGlobal(QPointF(to, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drag);
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(to, y));
        moved = area->cuts();
        EXPECT_TRUE(add->isEnabled());
        press(dialog, CClipDialog::kAddPartsButton);
        EXPECT_TRUE(dialog->isVisible());
        press(dialog, CClipDialog::kCancelButton);
    }});
    click(1001);

    ASSERT_EQ(found.size(), 3u);
    const double pauses[][2] = {{3, 6}, {10, 12.5}, {15.5, 20.5}};
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(found[j].start, pauses[j][0], 0.05) << j;
        EXPECT_NEAR(found[j].end, pauses[j][1], 0.05) << j;
    }
    EXPECT_EQ(foundText, "Cuts: 3, parts: 4");
    EXPECT_EQ(droppedText, "Cuts: 2, parts: 3");
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NEAR(moved[1].start, 16.5, 0.1);

    // The task itself, then its three parts in order, each with its exact range.
    ASSERT_EQ(list()->GetItemCount(), 4);
    // The parts start a margin before their sound: just under 1 s, 12.5 s and 21.5 s, shown as 0,
    // 12 and 21 whole seconds. The last start comes from the dragged cut, whose end moved from
    // 20.5 to about 21.5 s.
    const char* const starts[] = {"00:00:00", "00:00:00", "00:00:12", "00:00:21"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(cell(row, TaskColumn::SourceFile), concert) << row;
        EXPECT_EQ(cell(row, TaskColumn::StartTime), starts[row]) << row;
    }
    const double m = kSilenceMarginSeconds;
    // A part runs from the end of one cut less the margin to the start of the next plus the
    // margin. The first is 1 to 10 s, as the dropped cut joined two stretches, so it lasts 9 s
    // plus two margins; the others last about 4 s and 1 s plus the same.
    const double lengths[] = {10 + m - (1 - m), moved[1].start + m - (12.5 - m),
                              22.5 + m - (moved[1].end - m)};
    // The whole recording is left out of the run, so the first part gets the plain name and the
    // numbering in brackets starts with the second.
    list()->SetCheck(0, false);
    typeOutputFolder(outputFolder());
    runWith(1004, [](CAVConvertDlg&) { return true; });
    const char* const names[] = {"concert.mp3", "concert(0).mp3", "concert(1).mp3"};
    for (int j = 0; j < 3; ++j) {
        const fixture::Decoded part = fixture::decode(outputFile(names[j]).toStdString());
        ASSERT_TRUE(part.ok) << names[j];
        EXPECT_NEAR(double(part.playedSamples()) / 44100, lengths[j], 0.02) << names[j];
    }
}
