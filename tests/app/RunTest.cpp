// SPDX-License-Identifier: GPL-3.0-or-later
// Convert and Merge through the window, end to end on generated media: the checks and
// their messages, the outputs (decoded), the rows' statuses and checks, the progress
// dialog, Stop, and the power-off request.

#include "AVConvert.h"
#include "COutputRules.h"
#include "CRunSummary.h"
#include "ControlIds.h"
#include "ConversionSettings.h"
#include "RunRequest.h"
#include "TaskColumns.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file. The overwrite
// test also uses this as a plain text reader for an output.
QString settingsText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Leaves the dialog alone: the run goes to its end.
bool untouched(CAVConvertDlg&) {
    // True tells runWith that the callback is finished with the run. Callbacks waiting for a
    // certain moment return false until it comes.
    return true;
}

} // namespace

TEST_F(WindowTest, ConvertWritesOneOutputPerCheckedRow) {
    const QString a = tone("a.wav", 1.5), b = tone("b.wav", 1), c = tone("c.flac", 2.25);
    addThroughDialog({a, b, c});
    list()->SetCheck(1, false);
    typeOutputFolder(outputFolder());
    runWith(1004, untouched);

    EXPECT_TRUE(messages.messages.isEmpty()) << messages.texts().join(", ").toStdString();
    EXPECT_EQ(cell(0, TaskColumn::Status), "Completed");
    EXPECT_EQ(cell(1, TaskColumn::Status), " Ready");
    EXPECT_EQ(cell(2, TaskColumn::Status), "Completed");
    EXPECT_FALSE(list()->GetCheck(0));
    EXPECT_FALSE(list()->GetCheck(1));
    EXPECT_FALSE(list()->GetCheck(2));
    const fixture::Decoded outA = fixture::decode(outputFile("a.mp3").toStdString());
    const fixture::Decoded outC = fixture::decode(outputFile("c.mp3").toStdString());
    ASSERT_TRUE(outA.ok);
    ASSERT_TRUE(outC.ok);
    EXPECT_EQ(outA.codec, "mp3float");
    EXPECT_EQ(outA.sampleRate, 44100);
    EXPECT_EQ(outA.channels, 2);
    // The whole file, fraction of the last second included.
    EXPECT_NEAR(outA.seconds(), 1.5, 0.03);
    EXPECT_NEAR(outC.seconds(), 2.25, 0.03);
    EXPECT_FALSE(QFileInfo::exists(outputFile("b.mp3")));
    EXPECT_EQ(window->runs().completedCount(), 2);
    EXPECT_EQ(window->progressDialog().totalLine(), "100% done, 2 of 2 task(s) completed");
    EXPECT_EQ(window->progressDialog().totalPercent(), 100);
    EXPECT_FALSE(window->progressDialog().isVisible());
    EXPECT_FALSE(window->engine().workerRunning());
    EXPECT_EQ(window->engine().jobs, defaultJobs());
    // The folder of the run is remembered for the next start.
    EXPECT_EQ(settingsText(settingsFile()), "[Info]\nPath=" + outputFolder() + "\n");
    auto next = startWindow();
    EXPECT_EQ(next->outputFolderBox()->currentText(), outputFolder());
    EXPECT_EQ(powerOff.requests, 0);
}

TEST_F(WindowTest, AFailingTaskInTheMiddleShowsFailureAndStaysChecked) {
    const QString a = tone("a.wav", 1), b = tone("b.wav", 1), c = tone("c.wav", 1);
    addThroughDialog({a, b, c});
    ASSERT_TRUE(QFile::remove(b));
    typeOutputFolder(outputFolder());
    runWith(1004, untouched);
    EXPECT_EQ(cell(0, TaskColumn::Status), "Completed");
    EXPECT_EQ(cell(1, TaskColumn::Status), "Failure");
    EXPECT_EQ(cell(2, TaskColumn::Status), "Completed");
    EXPECT_TRUE(list()->GetCheck(1));
    EXPECT_EQ(window->progressDialog().totalLine(), "100% done, 2 of 3 task(s) completed");
    EXPECT_FALSE(QFileInfo::exists(outputFile("b.mp3")));
    // Why it failed: the status cell's tooltip, and the summary at the end of the run.
    EXPECT_EQ(list()->GetItemToolTip(1, TaskColumn::Status), "No such file or directory");
    EXPECT_TRUE(list()->GetItemToolTip(0, TaskColumn::Status).isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_NE(window->runs().summary(), nullptr);
    EXPECT_TRUE(window->runs().summary()->isVisible());
    EXPECT_EQ(window->runs().summary()->failures(),
              QStringList({"b.wav: No such file or directory"}));
}

// A damaged source completes with what decodes; its row and the summary say how much.
TEST_F(WindowTest, ADamagedSourceCompletesWithAWarningOnItsRowAndInTheSummary) {
    const QString cut = tone("cut.flac", 2, "-c:a flac");
    const QString whole = tone("whole.wav", 1);
    addThroughDialog({cut, whole});
    // Half the file is gone; its header still says 2 s.
    ASSERT_TRUE(QFile::resize(cut, QFileInfo(cut).size() / 2));
    typeOutputFolder(outputFolder());
    runWith(1004, untouched);
    EXPECT_EQ(cell(0, TaskColumn::Status), QString::fromUtf8("Completed \u26a0"));
    const QString warning = list()->GetItemToolTip(0, TaskColumn::Status);
    EXPECT_TRUE(QRegularExpression("^Damaged source: [01]\\.[0-9]{2} s of 2\\.00 s decoded$")
                    .match(warning)
                    .hasMatch())
        << warning.toStdString();
    EXPECT_FALSE(list()->GetCheck(0));
    EXPECT_EQ(cell(1, TaskColumn::Status), "Completed");
    EXPECT_TRUE(list()->GetItemToolTip(1, TaskColumn::Status).isEmpty());
    EXPECT_GT(fixture::decode(outputFile("cut.mp3").toStdString()).seconds(), 0.5);
    CRunSummary* summary = window->runs().summary();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->headline().startsWith("2 completed (1 with a warning) in "))
        << summary->headline().toStdString();
    EXPECT_TRUE(summary->failures().isEmpty());
    EXPECT_EQ(summary->warnings(), QStringList({"cut.flac: " + warning}));
}

// An output that could not keep everything completes; its row and the summary say what it
// left out, as the command line does.
TEST_F(WindowTest, AnOutputThatLeftAPictureOutSaysSoOnItsRowAndInTheSummary) {
    const QString song = tone("song.wav", 0.5);
    // The folder's cover is as large as a cover may be: too large for a FLAC picture block.
    QFile cover(mediaFile("cover.jpg"));
    ASSERT_TRUE(cover.open(QIODevice::WriteOnly));
    QByteArray bytes(16 << 20, '\0');
    bytes[0] = '\xff';
    bytes[1] = '\xd8';
    bytes[2] = '\xff';
    bytes[3] = '\xe0';
    ASSERT_EQ(cover.write(bytes), bytes.size());
    cover.close();
    addThroughDialog({song});
    window->profileSelector()->setCurrentIndex(5); // FLAC
    typeOutputFolder(outputFolder());
    runWith(1004, untouched);
    const QString note = "A picture too large for this format was left out";
    EXPECT_EQ(cell(0, TaskColumn::Status), QString::fromUtf8("Completed \u26a0"));
    EXPECT_EQ(list()->GetItemToolTip(0, TaskColumn::Status), note);
    const fixture::Decoded out = fixture::decode(outputFile("song.flac").toStdString());
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.pictures.empty());
    CRunSummary* summary = window->runs().summary();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->headline().startsWith("1 completed (1 with a warning) in "))
        << summary->headline().toStdString();
    EXPECT_EQ(summary->warnings(), QStringList({"song.wav: " + note}));
}

TEST_F(WindowTest, WmaProfileWritesWmaFiles) {
    addThroughDialog({tone("song.ogg", 1, "-c:a libvorbis")});
    // The selector's position decides both the encoder and the extension: song.ogg becomes
    // song.wma.
    window->profileSelector()->setCurrentIndex(1);
    typeOutputFolder(outputFolder());
    runWith(1004, untouched);
    const fixture::Decoded out = fixture::decode(outputFile("song.wma").toStdString());
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.codec, "wmav2");
    // ASF is the container that .wma files use, and FFmpeg reports it under that name.
    EXPECT_EQ(out.container, "asf");
}

// One row is converted five times, once per profile. The extensions differ, so no output meets the
// name of an earlier one and gets a number added.
TEST_F(WindowTest, EveryOtherProfileWritesItsFormatAndExtension) {
    addThroughDialog({tone("song.wav", 1.25)});
    typeOutputFolder(outputFolder());
    // The rate is the one the decoder reports. Opus decodes at 48000, which is why its row differs
    // from the others.
    const struct {
        int position;
        const char* output;
        const char* codec;
        int rate;
    } cases[] = {
        {2, "song.m4a", "aac", 44100},       {3, "song.opus", "opus", 48000},
        {4, "song.ogg", "vorbis", 44100},    {5, "song.flac", "flac", 44100},
        {6, "song.wav", "pcm_s16le", 44100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        window->profileSelector()->setCurrentIndex(c.position);
        // The run before unchecked the row when it completed. Without this, the second case would
        // be refused for having nothing checked.
        list()->SetCheck(0, true);
        runWith(1004, untouched);
        EXPECT_EQ(cell(0, TaskColumn::Status), "Completed");
        const fixture::Decoded out = fixture::decode(outputFile(c.output).toStdString());
        // A failed assert leaves the whole test, so the cases after it are not run; the trace
        // names the one that failed.
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.codec, c.codec);
        EXPECT_EQ(out.sampleRate, c.rate);
        // The count is exact, with no tolerance: 1.25 s is 55125 samples at 44100 and 60000 at
        // 48000. Padding added by an encoder must therefore not be counted as played sound.
        EXPECT_EQ(out.playedSamples(), 1.25 * c.rate);
    }
}

TEST_F(WindowTest, ExistingOutputsAreNeverOverwrittenAndNamesWithoutDotKeepTheirName) {
    // The subfolder has to exist before tone writes a file into it.
    QDir(QString::fromStdString(media.path().string())).mkpath("plain");
    // With no extension in the name, FFmpeg cannot tell the format to write, so it is given
    // explicitly.
    const QString readme = tone("plain/README", 1, "-f wav");
    const QString song = tone("song.wav", 1);
    QFile existing(outputFile("song.mp3"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // These bytes are not an MP3, so any write to the file would show in the text comparison at
    // the end.
    existing.write("keep me");
    existing.close();
    addThroughDialog({readme, song});
    typeOutputFolder(outputFolder());
    runWith(1004, untouched);
    EXPECT_TRUE(fixture::decode(outputFile("README.mp3").toStdString()).ok);
    // A taken name gets a number before the extension, counting from 0.
    EXPECT_TRUE(fixture::decode(outputFile("song(0).mp3").toStdString()).ok);
    EXPECT_EQ(settingsText(outputFile("song.mp3")), "keep me");
}

// The inputs differ in format, rate and channel count, so the merge has to bring them to one
// output format. The file's name comes from the first checked row.
TEST_F(WindowTest, MergeWritesTheCheckedRowsIntoTheFirstRowsFile) {
    const QString a = tone("first.wav", 1), b = tone("skipped.wav", 1),
                  c = tone("last.mp3", 2, "-ar 22050 -ac 1");
    addThroughDialog({a, b, c});
    list()->SetCheck(1, false);
    // Nothing here creates this folder: Merge makes a missing one, whereas Convert refuses it, as
    // the test of the run checks shows.
    const QString folder = outputFolder() + "/made by merge";
    typeOutputFolder(folder);
    runWith(1099, untouched);
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.texts().join(", ").toStdString();
    const fixture::Decoded merged = fixture::decode((folder + "/first.mp3").toStdString());
    ASSERT_TRUE(merged.ok);
    EXPECT_EQ(merged.sampleRate, 44100);
    EXPECT_EQ(merged.channels, 2);
    // 1 s and 2 s make 3 s; had the unchecked row been merged too, it would be 4 s.
    EXPECT_NEAR(merged.seconds(), 3.0, 0.1);
    // The merge leaves no file per row and no temporary file beside its output.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(cell(0, TaskColumn::Status), "Completed");
    EXPECT_EQ(cell(1, TaskColumn::Status), " Ready");
    // Each merged row is marked completed, though only the first gave its name to a file.
    EXPECT_EQ(cell(2, TaskColumn::Status), "Completed");
    EXPECT_FALSE(list()->GetCheck(0));
    EXPECT_EQ(settingsText(settingsFile()), "[Info]\nPath=" + folder + "\n");
}

TEST_F(WindowTest, RunChecksRefuseWithTheirMessages) {
    runWith(1004, untouched); // disabled without rows: nothing at all
    EXPECT_TRUE(messages.messages.isEmpty());

    addThroughDialog({tone("a.wav", 1), tone("b.wav", 1)});
    const QString missing = outputFolder() + "/missing";
    // Each case sets the checks and the folder, gives the command and compares the messages. The
    // two root cases expect neither a message nor a run: the folder exists, but the command does
    // nothing.
    const struct {
        const char* what;
        int command;
        // One entry per row; the loop below reads two, so each case must give two.
        std::vector<bool> checks;
        QString folder;
        QString message; // empty: none
    } cases[] = {
        {"convert, none checked",
         1004,
         {false, false},
         outputFolder(),
         "Please select at least one task to convert!"},
        {"merge, one checked",
         1099,
         {true, false},
         outputFolder(),
         "Merge is effective when two or more files are chosen!"},
        {"convert, missing folder",
         1004,
         {true, true},
         missing,
         "The folder that you selected does not exist. Please specify a different folder!"},
        {"convert, empty folder",
         1004,
         {true, true},
         "",
         "The folder that you selected does not exist. Please specify a different folder!"},
        {"merge, a file of that name",
         1099,
         {true, true},
         mediaFile("a.wav"),
         "The folder that you selected does not exist. Please specify a different folder!"},
        {"convert, the root", 1004, {true, true}, "/", ""},
        {"merge, the root", 1099, {true, true}, "/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up over the cases, so they are cleared for each one to be compared with
        // its own alone.
        messages.messages.clear();
        for (int r = 0; r < 2; ++r)
            list()->SetCheck(r, c.checks[r]);
        typeOutputFolder(c.folder);
        // The callback is reached only when a run shows its dialog, so being called at all is the
        // failure.
        runWith(c.command, [](CAVConvertDlg&) {
            ADD_FAILURE() << "a run started";
            return true;
        });
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // Refusing must leave no trace: the missing folder is not created, and the settings file,
        // which a started run writes, does not appear.
        EXPECT_FALSE(QFileInfo::exists(missing));
        EXPECT_FALSE(QFileInfo::exists(settingsFile()));
    }
}

// A plain QDialog closes on Escape, and Enter presses its default button. Both keys are sent at
// every call, and the two rows must still complete.
TEST_F(WindowTest, ProgressDialogShowsTheRunAndIgnoresEnterAndEscape) {
    addThroughDialog({tone("one.wav", 90), tone("two.wav", 1)});
    typeOutputFolder(outputFolder());
    // On one encoder the long task runs long enough for the dialog's ticks to show it.
    conversionSettings().splitLongFiles = false;
    QStringList lines;
    runWith(1004, [&](CAVConvertDlg& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        // Only the first line with a percentage is kept; the list being empty marks that none has
        // been seen yet.
        if (dialog.currentLine().contains("% has completed") && lines.isEmpty())
            lines.append(dialog.currentLine());
        EXPECT_TRUE(dialog.isVisible());
        return !lines.isEmpty();
    });
    // Must be an assert: the next line indexes the list, which is not allowed when it is empty.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith("one.wav   ")) << lines[0].toStdString();
    EXPECT_EQ(cell(0, TaskColumn::Status), "Completed");
    EXPECT_EQ(cell(1, TaskColumn::Status), "Completed");
    EXPECT_EQ(window->progressDialog().windowTitle(), "Sorvanta");
    auto* stop = controlById<QPushButton>(&window->progressDialog(), 1000);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->toolTip(), "Stop converting");
}

TEST_F(WindowTest, TasksEndingOutOfOrderShowTheirStatusAtOnce) {
    addThroughDialog({tone("long.wav", 120), tone("short.wav", 1)});
    typeOutputFolder(outputFolder());
    window->runs().setConvertJobs(2);
    // On one encoder the long task is still converting when the short one ends.
    conversionSettings().splitLongFiles = false;
    bool shownAhead = false; // the second row completed while the first still converted
    runWith(1004, [&](CAVConvertDlg&) {
        // The flag is set anew at each call, and returning it ends the calls at the first true.
        // The cell is what the window shows and taskStatus what the engine knows, so both are read
        // at the same moment.
        shownAhead = cell(1, TaskColumn::Status) == "Completed" &&
                     window->engine().taskStatus[0] == kTaskPending;
        return shownAhead;
    });
    EXPECT_TRUE(shownAhead);
    EXPECT_EQ(cell(0, TaskColumn::Status), "Completed");
    EXPECT_FALSE(list()->GetCheck(1));
    EXPECT_EQ(window->runs().completedCount(), 2);
}

TEST_F(WindowTest, StopFinalisesTheCurrentOutputSweepsTheRowsAndNeverPowersOff) {
    addThroughDialog({tone("short.wav", 1), tone("long.wav", 240), tone("later.wav", 1)});
    typeOutputFolder(outputFolder());
    window->runs().setConvertJobs(1); // one task at a time: the third has not started at the stop
    // What an earlier run left on a row is not true of this one.
    list()->SetItemText(1, TaskColumn::Status, "Completed");
    // On one encoder the long task takes long enough to be stopped.
    conversionSettings().splitLongFiles = false;
    holdRunsAt(1, 3);
    bool workerEndedBeforeClose = true;
    bool boxChecked = false;
    QObject::connect(&window->progressDialog(), &QDialog::finished,
                     [&] { workerEndedBeforeClose = !window->engine().workerRunning(); });
    runWith(1004, [&](CAVConvertDlg& dialog) {
        if (!boxChecked) {
            controlById<QCheckBox>(&dialog, 1148)->click();
            boxChecked = true;
        }
        const AVConvert& e = window->engine();
        if (e.currentTask >= 1 && e.progressPercent >= 3) {
            controlById<QPushButton>(&dialog, CAVConvertDlg::kStopButton)->click();
            return true;
        }
        return false;
    });
    EXPECT_TRUE(workerEndedBeforeClose);
    EXPECT_EQ(cell(0, TaskColumn::Status), "Completed");
    // The stopped task kept its partial output; the one the stop came before is not converted.
    EXPECT_EQ(cell(1, TaskColumn::Status), "Stopped");
    EXPECT_EQ(cell(2, TaskColumn::Status), " Ready");
    EXPECT_TRUE(list()->GetCheck(1));
    EXPECT_EQ(window->runs().completedCount(), 1);
    // The stopped task's output is whole up to where it stopped, under a name that says it
    // is partial, which the row's tooltip gives.
    EXPECT_FALSE(QFileInfo::exists(outputFile("long.mp3")));
    EXPECT_EQ(list()->GetItemToolTip(1, TaskColumn::Status),
              "The part converted so far is kept as long.partial.mp3");
    const fixture::Decoded partial = fixture::decode(outputFile("long.partial.mp3").toStdString());
    ASSERT_TRUE(partial.ok);
    EXPECT_GT(partial.seconds(), 1.0);
    EXPECT_LT(partial.seconds(), 239.0);
    EXPECT_FALSE(QFileInfo::exists(outputFile("later.mp3")));
    EXPECT_EQ(powerOff.requests, 0);
    EXPECT_FALSE(window->runs().shutdownRequested());
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Every way of closing during a run asks; No lets the run go on, Yes stops it, keeps what it
// wrote and closes the program once the worker has finished. The progress dialog has the
// keyboard during the run, so its close box and keys count as the program's.
TEST_F(WindowTest, ClosingDuringARunAsksAndClosesOnceTheStoppedRunHasEnded) {
    const QString input = tone("long.wav", 240);
    const struct {
        const char* way;
        std::function<void(CMorvaneDlg&, CAVConvertDlg&)> close;
    } ways[] = {
        {"the window's close", [](CMorvaneDlg& w, CAVConvertDlg&) { w.close(); }},
        {"the progress dialog's close box (Alt+F4 through the window manager)",
         [](CMorvaneDlg&, CAVConvertDlg& d) { d.close(); }},
        {"Ctrl+Q", [](CMorvaneDlg&,
                      CAVConvertDlg& d) { QTest::keyClick(&d, Qt::Key_Q, Qt::ControlModifier); }},
        {"Alt+F4",
         [](CMorvaneDlg&, CAVConvertDlg& d) { QTest::keyClick(&d, Qt::Key_F4, Qt::AltModifier); }},
    };
    bool first = true;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        window = startWindow();
        // One encoder for the task, which the stop ends where it stands.
        conversionSettings().splitLongFiles = false;
        addThroughDialog({input});
        typeOutputFolder(outputFolder());
        const auto closeWhileRunning = [&](bool answer) {
            messages.questions.clear();
            messages.answer = answer;
            // Held with some sound written, so a stop keeps a partial output.
            holdRunsAt(0, 2);
            runWith(1004, [&](CAVConvertDlg& dialog) {
                if (window->engine().progressPercent < 2)
                    return false;
                way.close(*window, dialog);
                releaseRuns();
                return true;
            });
        };
        if (first) {
            // No: the run goes on to its end and the window stays.
            closeWhileRunning(false);
            EXPECT_EQ(messages.questions.size(), 1);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(cell(0, TaskColumn::Status), "Completed");
            list()->SetCheck(0, true);
            first = false;
        }
        closeWhileRunning(true);
        EXPECT_EQ(messages.questions.size(), 1);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_FALSE(window->engine().workerRunning());
        EXPECT_EQ(cell(0, TaskColumn::Status), "Stopped");
        // What the stopped run wrote is kept.
        const QStringList kept = QDir(outputFolder()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_FALSE(kept.isEmpty());
        for (const QString& file : kept)
            QFile::remove(outputFile(file));
    }
}

TEST_F(WindowTest, SessionEndingStopsARunAndWaitsForItsOutputs) {
    // Without a run there is nothing to ask or wait for.
    bool asked = false;
    EXPECT_TRUE(window->endSession([&] { return asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(window->isVisible());

    addThroughDialog({tone("long.wav", 240)});
    typeOutputFolder(outputFolder());
    // On one encoder the task takes long enough to be stopped.
    conversionSettings().splitLongFiles = false;
    // The user may be asked and keeps the run: the session is not to end.
    messages.answer = false;
    bool ends = true;
    holdRunsAt(0, 0);
    runWith(1004, [&](CAVConvertDlg&) {
        ends = window->endSession([] { return true; });
        releaseRuns();
        return true;
    });
    EXPECT_FALSE(ends);
    EXPECT_EQ(messages.questions.size(), 1);
    EXPECT_EQ(cell(0, TaskColumn::Status), "Completed");
    EXPECT_TRUE(window->isVisible());

    // No one may be asked: the run stops and its output is finalised before the answer.
    list()->SetCheck(0, true);
    bool workerEnded = false;
    fixture::Decoded partial;
    holdRunsAt(0, 3);
    runWith(1004, [&](CAVConvertDlg&) {
        // Some sound written first, so the stopped task keeps a file.
        if (window->engine().progressPercent.load() < 3)
            return false;
        ends = window->endSession([] { return false; });
        workerEnded = !window->engine().workerRunning();
        const QStringList outputs =
            QDir(outputFolder()).entryList({"long.partial.mp3"}, QDir::Files);
        if (outputs.size() == 1)
            partial = fixture::decode(outputFile(outputs.first()).toStdString());
        return true;
    });
    EXPECT_TRUE(ends);
    EXPECT_EQ(messages.questions.size(), 1);
    EXPECT_TRUE(workerEnded);
    ASSERT_TRUE(partial.ok);
    EXPECT_LT(partial.seconds(), 239.0);
    EXPECT_EQ(cell(0, TaskColumn::Status), "Stopped");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, ACompletedRunWithThePowerOffBoxAsksOnceAndTheNextRunDoesNot) {
    addThroughDialog({tone("a.wav", 1)});
    typeOutputFolder(outputFolder());
    runWith(1004, [](CAVConvertDlg& dialog) {
        // The box belongs to this run only. The second run leaves it alone, and the count of
        // requests must stay at 1.
        controlById<QCheckBox>(&dialog, 1148)->click();
        return true;
    });
    EXPECT_EQ(powerOff.requests, 1);
    list()->SetCheck(0, true);
    runWith(1004, untouched);
    EXPECT_EQ(powerOff.requests, 1);
}

TEST_F(WindowTest, TheSettingsFilesLoudnessChoicesReachTheRun) {
    // QFile does not create missing folders, so opening the settings file for writing needs this
    // one.
    QDir().mkpath(programFolder() + "/bin");
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Loudness]\nReplayGain=track\n");
    file.close();
    // The settings are read when a window starts, so the file is written first and the fixture's
    // window is replaced.
    window = startWindow();
    addThroughDialog({tone("a.wav", 1)});
    typeOutputFolder(outputFolder());
    runWith(1004, untouched);
    // The value track turns on the ReplayGain tags alone and leaves the sound's level as it is.
    EXPECT_TRUE(window->engine().loudness.replayGain);
    EXPECT_FALSE(window->engine().loudness.normalise);
    const fixture::Decoded out = fixture::decode(outputFile("a.mp3").toStdString());
    EXPECT_EQ(out.tags.count("replaygain_track_gain"), 1u);
}

// The settings file's output rules: the tree of the run's files mirrored, names from tags
// and, on a second run, the outputs already there skipped.
TEST_F(WindowTest, AMergeWritesTheCueSheetTheOutputRulesAskFor) {
    QDir().mkpath(programFolder() + "/bin");
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[OutputRules]\nCueSheet=1\n");
    file.close();
    window = startWindow();
    addThroughDialog({tone("one.wav", 1, "-metadata title=One"), tone("two.wav", 0.5)});
    typeOutputFolder(outputFolder());
    runWith(1099, untouched);
    EXPECT_EQ(cell(1, TaskColumn::Status), "Completed");
    QFile cue(outputFile("one.cue"));
    ASSERT_TRUE(cue.open(QIODevice::ReadOnly));
    EXPECT_EQ(cue.readAll(), "FILE \"one.mp3\" MP3\r\n"
                             "  TRACK 01 AUDIO\r\n"
                             "    TITLE \"One\"\r\n"
                             "    INDEX 01 00:00:00\r\n"
                             "  TRACK 02 AUDIO\r\n"
                             "    TITLE \"two\"\r\n"
                             "    INDEX 01 00:01:00\r\n");
}

// The settings file's output rules: the tree of the run's files mirrored, names from tags
// and, on a second run, the outputs already there skipped.
TEST_F(WindowTest, TheSettingsFilesOutputRulesNameAndSkip) {
    QDir().mkpath(programFolder() + "/bin");
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[OutputRules]\nPlace=tree\nName={artist}/{title}\nExisting=skip\n");
    file.close();
    // The seed file is made just to learn the media folder's path, so that subfolders can be
    // created in it before tone writes there.
    const QString media = QFileInfo(tone("seed.wav", 0.1)).absolutePath();
    QDir(media).mkpath("a");
    QDir(media).mkpath("b");
    window = startWindow();
    addThroughDialog(
        {tone("a/x.wav", 0.5, "-metadata artist=A/B -metadata title=T"), tone("b/x.wav", 0.5)});
    typeOutputFolder(outputFolder());
    runWith(1004, untouched);
    EXPECT_EQ(cell(0, TaskColumn::Status), "Completed");
    EXPECT_EQ(cell(1, TaskColumn::Status), "Completed");
    // The a comes from the source tree, A_B from the artist and T from the title. The slash in A/B
    // becomes an underscore, since otherwise it would split the name into two folders.
    EXPECT_NEAR(fixture::decode(outputFile("a/A_B/T.mp3").toStdString()).seconds(), 0.5, 0.03);
    // This file has no tags, so both parts of the pattern fall back to Unknown.
    EXPECT_NEAR(fixture::decode(outputFile("b/Unknown/Unknown.mp3").toStdString()).seconds(), 0.5,
                0.03);

    // With one output gone and the other kept, the second run has one row to skip and one to
    // convert again.
    QFile::remove(outputFile("b/Unknown/Unknown.mp3"));
    list()->SetCheck(0, true);
    list()->SetCheck(1, true);
    runWith(1004, untouched);
    EXPECT_EQ(cell(0, TaskColumn::Status), "Skipped");
    EXPECT_FALSE(list()->GetCheck(0));
    EXPECT_EQ(cell(1, TaskColumn::Status), "Completed");
    EXPECT_TRUE(QFileInfo::exists(outputFile("b/Unknown/Unknown.mp3")));
    // Skipping replaces the numbering used by default, so no T(0).mp3 may appear.
    EXPECT_FALSE(QFileInfo::exists(outputFile("a/A_B/T(0).mp3")));
}

// A dropped folder is the root its files' tree is mirrored from, not the common folder of
// the run's files; a file added on its own is mirrored below the common folder of those.
TEST_F(WindowTest, ADroppedFolderIsTheRootOfItsMirroredTree) {
    QDir().mkpath(programFolder() + "/bin");
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[OutputRules]\nPlace=tree\n");
    file.close();
    const QString media = QFileInfo(tone("seed.wav", 0.1)).absolutePath();
    QDir(media).mkpath("library/Artist/Album");
    QDir(media).mkpath("loose");
    tone("library/Artist/Album/x.wav", 0.5);
    window = startWindow();
    addThroughDialog({tone("loose/y.wav", 0.5)});
    dropOn(window.get(), {media + "/library"});
    // The dropped folder adds its one file to the loose one; seed.wav lies outside both and is not
    // listed.
    ASSERT_EQ(list()->GetItemCount(), 2);
    list()->SetAllChecks(true);
    typeOutputFolder(outputFolder());
    runWith(1004, untouched);
    // Mirrored from the common folder of both files, these would be library/Artist/Album/x.mp3 and
    // loose/y.mp3. The dropped folder's own name is left out, and y.wav is the only loose file, so
    // its folder is its root.
    EXPECT_TRUE(QFileInfo::exists(outputFile("Artist/Album/x.mp3")));
    EXPECT_TRUE(QFileInfo::exists(outputFile("y.mp3")));
}

// Output rules (1078, on the output row): the preview of the selected row is the name the
// run then writes, and the rules are remembered for the next start.
TEST_F(WindowTest, OutputRulesFromTheOutputRowNameTheRunAndAreRemembered) {
    const QString media = QFileInfo(tone("seed.wav", 0.1)).absolutePath();
    QDir(media).mkpath("album");
    addThroughDialog({tone("album/a.wav", 0.5, "-metadata artist=Ann -metadata title=One"),
                      tone("album/b.wav", 0.5, "-metadata artist=Ann")});
    typeOutputFolder(outputFolder());
    // The dialog previews the selected row. This one has an artist but no title, so the preview
    // has to use the text for missing tags.
    list()->SetItemSelected(1, true);
    QString previewed;
    // click(1078) does not return while the modal dialog is open. The steps are queued beforehand
    // and run inside the dialog's own event loop. An assert in here leaves just the lambda, not
    // the test.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto* dialog = qobject_cast<COutputRules*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        controlById<QComboBox>(*dialog, 1151)->setCurrentIndex(2);
        controlById<QComboBox>(*dialog, 1153)->setCurrentIndex(1);
        // The pattern box is an editable combo box; selecting its text first makes the typed keys
        // replace it rather than add to it.
        QLineEdit* pattern = controlById<QComboBox>(*dialog, 1154)->lineEdit();
        pattern->selectAll();
        QTest::keyClicks(pattern, "{artist}/{title}");
        QLineEdit* missing = controlById<QLineEdit>(*dialog, 1155);
        missing->selectAll();
        QTest::keyClicks(missing, "None");
        if (QTreeWidgetItem* row = controlById<QTreeWidget>(*dialog, 1158)->currentItem())
            previewed = row->text(1);
        QTest::mouseClick(controlById<QPushButton>(*dialog, 1), Qt::LeftButton);
    });
    click(1078);
    // Both files lie in album, which is their common folder, so the mirrored tree adds no level
    // before Ann.
    EXPECT_EQ(previewed, "Ann/None.mp3");
    runWith(1004, untouched);
    EXPECT_NEAR(fixture::decode(outputFile("Ann/One.mp3").toStdString()).seconds(), 0.5, 0.03);
    EXPECT_NEAR(fixture::decode(outputFile(previewed).toStdString()).seconds(), 0.5, 0.03);

    window = startWindow();
    // Read after the new window has started, so the values are those loaded for it.
    const OutputRules& rules = conversionSettings().outputRules;
    EXPECT_EQ(rules.place, OutputPlace::sourceTree);
    EXPECT_EQ(rules.namePattern, "{artist}/{title}");
    EXPECT_EQ(rules.missingTag, "None");
}

// For every profile, the Output rules preview names exactly the files the run writes; the
// original sound's name has the extension its codec goes into.
TEST_F(WindowTest, TheOutputRulesPreviewNamesWhatTheRunWritesForEveryProfile) {
    addThroughDialog({tone("track01.wav", 0.5), tone("song.mp3", 0.5)});
    typeOutputFolder(outputFolder());
    const auto previewNames = [&] {
        QStringList names;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(
                QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
            auto* dialog = qobject_cast<COutputRules*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* preview = controlById<QTreeWidget>(*dialog, 1158);
            for (int i = 0; i < preview->topLevelItemCount(); ++i)
                names.append(preview->topLevelItem(i)->text(1));
            dialog->reject();
        });
        click(1078);
        names.sort();
        return names;
    };
    for (int position = 0; position < window->profileSelector()->count(); ++position) {
        window->profileSelector()->setCurrentIndex(position);
        SCOPED_TRACE(window->profileSelector()->currentText().toStdString());
        list()->SetAllChecks(true);
        const QStringList previewed = previewNames();
        runWith(1004, untouched);
        QStringList written = QDir(outputFolder()).entryList(QDir::Files);
        written.sort();
        EXPECT_EQ(previewed, written);
        if (position == window->profileSelector()->count() - 1) {
            EXPECT_EQ(written, QStringList({"song.mp3", "track01.mka"}));
        }
        for (const QString& file : written)
            QFile::remove(outputFile(file));
    }
}
