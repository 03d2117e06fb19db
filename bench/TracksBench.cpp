// SPDX-License-Identifier: GPL-3.0-or-later
// Adding a cue sheet through the main window's Add, on Qt's offscreen platform: the time
// until its last track's row is in. A report: bench/tracks prints it with the rest.
//
//   sorvanta-bench-tracks CUE_SHEET

#include "CCheckListCtrl.h"
#include "CControlButton.h"
#include "CMorvaneDlg.h"
#include "FileChooser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: sorvanta-bench-tracks CUE_SHEET\n";
        return 2;
    }
    QTemporaryDir program;
    ScriptedFileChooser chooser;
    CMorvaneDlg window(program.path());
    window.show();
    chooser.fileAnswers.push_back(QStringList{QString::fromLocal8Bit(argv[1])});
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(window.button(1000), Qt::LeftButton);
    while (window.addingFiles())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double seconds = clock.nsecsElapsed() / 1e9;
    QTextStream(stdout) << "add-cue-sheet rows " << window.taskList()->GetItemCount() << " "
                        << QString::number(seconds, 'f', 3) << " s\n";
    return 0;
}
