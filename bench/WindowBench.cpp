// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under load, on Qt's offscreen platform: adding 1,000 short real media
// files through Add (a scripted file dialog), the list commands on 10,000 rows, and a
// Convert of one long file through the window. A report: it prints the figures; bench/window
// compares them with the targets.
//
//   sorvanta-bench-window MEDIA_FOLDER LONG_FILE OUTPUT_FOLDER RUNS
// MEDIA_FOLDER holds the short files to add; LONG_FILE is converted RUNS times.

#include "AVConvert.h"
#include "CCheckListCtrl.h"
#include "CControlButton.h"
#include "CMorvaneDlg.h"
#include "FileChooser.h"
#include "TaskColumns.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Drives the real main window with simulated clicks and keys and prints how long each action
// takes. Three blocks each build their own window: one adds a folder of files, one runs the list
// commands on 10,000 rows, one converts a long file again and again. File dialogs are answered
// from a queue that must be filled before Add is clicked. The steps of the second block build on
// each other, since each works on the rows the one before left.
QTextStream out(stdout);

double secondsOf(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

// Sends the click through the button's own event handling, so whatever the click sets off directly
// is part of the time taken.
void click(CMorvaneDlg& window, int id) {
    QTest::mouseClick(window.button(id), Qt::LeftButton);
}

// Add as the user starts it, until its last row is in.
void add(CMorvaneDlg& window) {
    click(window, 1000);
    // Files are added while events run, so the loop keeps processing them and asks again after
    // each pass.
    while (window.addingFiles())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void report(const char* what, double seconds) {
    // The width of -44 pads the name on its right, which lines the figures up in one column.
    out << QStringLiteral("%1 %2 s\n").arg(QString::fromLatin1(what), -44).arg(seconds, 0, 'f', 3);
    // Shows each figure before the next step, which may take long, begins.
    out.flush();
}

// Rows as Add leaves them, written straight into the list (the Add path is measured apart).
void fillRows(CCheckListCtrl* list, int count) {
    for (int row = 0; row < count; ++row) {
        list->InsertItem(row, QStringLiteral("/home/ana/Music/library/track %1.flac").arg(row));
        list->SetItemText(row, TaskColumn::StartTime, QStringLiteral("00:00:00"));
        list->SetItemText(row, TaskColumn::EndTime, QStringLiteral("00:03:20"));
        list->SetItemText(row, TaskColumn::OutputFormat,
                          QStringLiteral("MP3-MPEG Layer-3 Audio(*.mp3)"));
        list->SetItemText(row, TaskColumn::Status, QString::fromLatin1(kStatusReady));
        list->SetItemText(row, TaskColumn::Duration, QStringLiteral("200"));
        // All rows start checked, so the first click on the header box turns them off and the
        // second turns them on.
        list->SetCheck(row, true);
    }
    list->show();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 5) {
        QTextStream(stderr) << "usage: sorvanta-bench-window MEDIA_FOLDER LONG_FILE OUTPUT RUNS\n";
        return 2;
    }
    const QString mediaFolder = QString::fromLocal8Bit(argv[1]);
    const QString longFile = QString::fromLocal8Bit(argv[2]);
    const QString outputFolder = QString::fromLocal8Bit(argv[3]);
    // At least one run, so the list of times is never empty when its best and median are read.
    const int runs = std::max(1, atoi(argv[4]));
    // Serves all three windows as their program folder and is deleted, with its contents, when
    // main() returns.
    QTemporaryDir program;
    ScriptedFileChooser chooser;

    {
        CMorvaneDlg window(program.path());
        window.show();
        QStringList files;
        for (const QString& name : QDir(mediaFolder).entryList(QDir::Files, QDir::Name))
            files.append(mediaFolder + "/" + name);
        // Queued before add(), whose click opens the file dialog that takes this answer.
        chooser.fileAnswers.push_back(files);
        const double seconds = secondsOf([&] { add(window); });
        // Printed beside the number offered, so files that were not taken show up as a difference.
        out << "files added: " << window.taskList()->GetItemCount() << " of " << files.size()
            << "\n";
        report("add-files", seconds);
    }

    {
        CMorvaneDlg window(program.path());
        window.show();
        CCheckListCtrl* list = window.taskList();
        fillRows(list, 10000);
        // Works off the events left by showing and filling the list, so they do not fall into the
        // first timing.
        QApplication::processEvents();
        CCheckHeadCtrl* header = list->GetHeaderCtrl();
        // A point 30 pixels into the first section and halfway down the header, where the click
        // has to meet the check box.
        const QPoint box(header->sectionViewportPosition(0) + 30, header->height() / 2);
        report("toggle-10000 (header box, all off)", secondsOf([&] {
                   QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
                   QApplication::processEvents();
               }));
        report("toggle-10000 (header box, all on)", secondsOf([&] {
                   QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
                   QApplication::processEvents();
               }));
        report("profile-change-10000 (rewrite formats)", secondsOf([&] {
                   // A combo box signals only a real change of index, so this times the rewriting
                   // only if index 1 was not already current.
                   window.profileSelector()->setCurrentIndex(1);
                   QApplication::processEvents();
               }));
        // The Delete key works on the selection, so a row is selected first, outside the timing.
        list->SetItemSelected(5000, true);
        report("remove-one-of-10000 (Delete key)", secondsOf([&] {
                   QTest::keyClick(list, Qt::Key_Delete);
                   QApplication::processEvents();
               }));
        double slowest = 0;
        for (int i = 0; i < 100; ++i) {
            list->SetItemSelected(0, true);
            // Keeps the worst of the 100 removals, since one slow key press is what a user would
            // notice.
            slowest = std::max(slowest, secondsOf([&] {
                                   QTest::keyClick(list, Qt::Key_Delete);
                                   QApplication::processEvents();
                               }));
        }
        report("remove-100-in-turn (slowest one)", slowest);
        // 10,000 rows less the single one and the 100 removed above leave 9,899.
        report("clear-9899 (Empty)", secondsOf([&] {
                   click(window, 1095);
                   QApplication::processEvents();
               }));
    }

    {
        CMorvaneDlg window(program.path());
        window.show();
        chooser.fileAnswers.push_back(QStringList{longFile});
        add(window);
        window.outputFolderBox()->setEditText(outputFolder);
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            // Set before every run, so a run does not depend on the check mark the last one left.
            window.taskList()->SetCheck(0, true);
            // Nothing after the click waits for the conversion, so the figure relies on the click
            // returning only once it has ended.
            times.push_back(secondsOf([&] { click(window, 1004); }));
            QDir output(outputFolder);
            // Deletes the files listed in the output folder, not just the converted one, so that
            // folder must hold nothing worth keeping. The next run then finds no earlier output.
            for (const QString& name : output.entryList(QDir::Files))
                output.remove(name);
        }
        std::sort(times.begin(), times.end());
        // For an even number of runs the median is the upper middle value: the third of four.
        out << QStringLiteral("convert-window best %1 median %2 s\n")
                   .arg(times.front(), 0, 'f', 3)
                   .arg(times[times.size() / 2], 0, 'f', 3);
    }
    return 0;
}
