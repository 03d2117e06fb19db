// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the real main window at work, on Qt's offscreen platform: empty; with rows of
// real files after Add; during a Convert with the progress dialog; with the list's context
// menu; with a message box. The files are made with the ffmpeg command in a temporary
// folder and added through the window's own Add path (a scripted file dialog).

#include "AVConvert.h"
#include "CAVConvertDlg.h"
#include "CCheckListCtrl.h"
#include "CControlButton.h"
#include "CMorvaneDlg.h"
#include "CRunSummary.h"
#include "CSyncDialog.h"
#include "ControlIds.h"
#include "FileChooser.h"
#include "ProgramLook.h"
#include "RunProgress.h"
#include "SyncController.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Runs ffmpeg and waits for it to end. The codec options stand after the input and before the
// path, so they apply to the output file; with none given, ffmpeg picks the encoder by the file's
// extension. Anything but exit code 0 gives false, and so does a missing ffmpeg, for which
// QProcess::execute returns a negative value.
bool makeTone(const QString& path, double seconds, const QStringList& codec = {}) {
    QStringList arguments = {
        "-nostdin",
        "-hide_banner",
        "-loglevel",
        "error",
        "-y",
        "-f",
        "lavfi",
        "-i",
        QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds),
        "-ac",
        "2"};
    arguments += codec;
    arguments.append(path);
    return QProcess::execute(QStringLiteral("ffmpeg"), arguments) == 0;
}

// The window with whatever pop-ups and dialogs are open over it, as the screen shows them.
QImage composed(QWidget* window, const QList<QWidget*>& above) {
    // Grabbing a widget renders that widget and its children, not the screen, so separate
    // top-level windows have to be painted on top here. They are drawn in list order, later ones
    // over earlier ones.
    QImage picture = window->grab().toImage();
    QPainter painter(&picture);
    for (QWidget* w : above) {
        if (!w || !w->isVisible())
            continue;
        // Both origins are taken in screen coordinates, so the difference is a position inside the
        // window's picture wherever the window stands: a menu at (210, 160) over a window at (10,
        // 10) is drawn at (200, 150).
        const QPoint at = w->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0));
        // A framed dialog gets a thin outline, so it stands apart from the window.
        const QImage shot = w->grab().toImage();
        painter.drawImage(at, shot);
        if (!(w->windowFlags() & Qt::Popup)) {
            painter.setPen(QColor(20, 60, 41));
            painter.drawRect(QRect(at, shot.size()).adjusted(-1, -1, 0, 0));
        }
    }
    return picture;
}

// Runs `action` once the application shows a modal dialog or a pop-up, then `close`.
void whenShown(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& action) {
    // The check runs from a timer so that it also works inside the nested event loop of a modal
    // dialog. It must be armed before the click or call that opens the dialog, because that call
    // may not return until the dialog is closed.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, find, action] {
        if (QWidget* w = find(); w && w->isVisible()) {
            // The timer stops before the action runs: actions process events themselves, and a
            // live timer would start the same action again. Deletion is deferred because this code
            // runs inside the timer's own signal.
            poll->stop();
            poll->deleteLater();
            action(w);
        }
    });
    poll->start();
}

void centreOver(QWidget* dialog, QWidget* window) {
    // The window's centre is in screen coordinates and the dialog's is relative to itself, so the
    // difference is the new top left corner: centres (399, 299) and (149, 99) move the dialog to
    // (250, 200).
    dialog->move(window->geometry().center() - dialog->rect().center());
}

} // namespace

// The scenes share one window and build on each other: the added rows serve the menu, the message
// box and the run, and the same files are later synced. Where a scene opens something modal, its
// whenShown watcher is armed first. Returns 2 for a wrong argument count and 1 when a folder, a
// tone or a picture cannot be made; a wait that times out is only reported on stderr.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    applyProgramLook(app);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: sorvanta-screens OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Deleted with its contents when main returns. It is declared before the window, so it is
    // destroyed after it.
    QTemporaryDir work;
    if (!out.mkpath(QStringLiteral(".")) || !work.isValid()) {
        err << "cannot create the folders\n";
        return 1;
    }
    // The parent folder "Music" becomes the source of the sync further down, so these files serve
    // both the list and the sync.
    const QString media = work.filePath(QStringLiteral("Music/Live at the Harbour Hall 2026"));
    QDir().mkpath(media);
    const QStringList files = {
        media + "/01 Opening - Overture in D major (extended festival version).flac",
        media + "/02 Slow Tide.mp3",
        media + "/03 Interview with the band.ogg",
        media + "/04 Night Ferry.wav",
    };
    // Lengths and codecs go with the files by index. The first file is by far the longest, which
    // leaves time to picture a run while that file is being worked on.
    const double lengths[] = {240, 6, 9, 4};
    const QStringList codecs[] = {{}, {"-c:a", "libmp3lame"}, {"-c:a", "libvorbis"}, {}};
    for (int i = 0; i < files.size(); ++i)
        if (!makeTone(files[i], lengths[i], codecs[i])) {
            err << "ffmpeg could not make " << files[i] << "\n";
            return 1;
        }
    const QString output = work.filePath(QStringLiteral("Converted"));
    QDir().mkpath(output);

    bool ok = true;
    // A failed write is remembered in ok and does not stop the tool, so the remaining pictures are
    // still made.
    const auto save = [&](const QImage& picture, const char* name) {
        const QString path = out.filePath(QString::fromLatin1(name));
        if (!picture.save(path, "PNG")) {
            err << "cannot write " << path << "\n";
            ok = false;
        }
    };

    ScriptedFileChooser chooser;
    CMorvaneDlg window(work.filePath(QStringLiteral("program")));
    window.move(0, 0);
    window.show();
    QApplication::processEvents();
    save(window.grab().toImage(), "window-empty.png");

    // The answer is queued before the click, since the window asks for its files while it handles
    // the click.
    chooser.fileAnswers.push_back(files);
    QTest::mouseClick(window.button(1000), Qt::LeftButton);
    // Adding can go on after the click has returned. The rows must be there before the next steps
    // check and select them by number, counted from 0.
    while (window.addingFiles())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    window.outputFolderBox()->setEditText(output);
    CCheckListCtrl* list = window.taskList();
    list->SetCheck(2, false);
    list->SetItemSelected(1, true);
    QApplication::processEvents();
    save(window.grab().toImage(), "window-tasks.png");

    // The list's context menu, over the selected row.
    whenShown([] { return QApplication::activePopupWidget(); },
              [&](QWidget* menu) {
                  QApplication::processEvents();
                  save(composed(&window, {menu}), "window-context-menu.png");
                  menu->close();
              });
    const QPoint inList = list->visualRect(list->model()->index(1, 1)).center();
    // The event carries the point in viewport coordinates and again in screen coordinates. It is
    // sent synchronously, so a menu with its own event loop would hold up sendEvent until the
    // watcher above closes it.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, inList,
                                list->viewport()->mapToGlobal(inList));
    QApplication::sendEvent(list->viewport(), &menuEvent);

    // A message box: Merge with one checked row.
    for (int r = 0; r < list->GetItemCount(); ++r)
        list->SetCheck(r, r == 0);
    whenShown([] { return QApplication::activeModalWidget(); },
              [&](QWidget* box) {
                  centreOver(box, &window);
                  QApplication::processEvents();
                  save(composed(&window, {box}), "window-message.png");
                  // Accepting the box ends its modal loop and lets the click below return.
                  qobject_cast<QMessageBox*>(box)->accept();
              });
    QTest::mouseClick(window.button(1099), Qt::LeftButton);

    // A run: the progress dialog halfway through the first file.
    for (int r = 0; r < list->GetItemCount(); ++r)
        list->SetCheck(r, r != 2);
    // The progress dialog can be had at any time, so here it is the visibility test in whenShown
    // that decides the moment.
    whenShown([&] { return &window.progressDialog(); },
              [&](QWidget* dialog) {
                  centreOver(dialog, &window);
                  auto* poll = new QTimer;
                  poll->setInterval(20);
                  // A second timer lets this action return to the event loop while the run goes
                  // on. It ends when a percentage is shown or the run is over, and a picture is
                  // taken only in the first case. The dialog pointer is copied because the outer
                  // lambda has returned by the first tick.
                  QObject::connect(poll, &QTimer::timeout, [&, poll, dialog] {
                      if (!window.progressDialog().currentLine().contains("% has completed") &&
                          window.runInProgress())
                          return;
                      poll->stop();
                      poll->deleteLater();
                      if (window.runInProgress())
                          save(composed(&window, {dialog}), "window-run.png");
                  });
                  poll->start();
              });
    QTest::mouseClick(window.button(1004), Qt::LeftButton);
    QApplication::processEvents();
    save(window.grab().toImage(), "window-after-run.png");

    // Sync a Library: the plan, the run held halfway through its first file, the summary.
    const QString player = work.filePath(QStringLiteral("Player/Music"));
    std::atomic<bool> release{false};
    // Holds the work once the first file reaches 40 percent: at 39 the function returns at once,
    // at 40 it sleeps in 1 ms steps until release is set or a stop is asked for. The flag is
    // atomic because it may be set from another thread than the one waiting.
    window.engine().pauseGate.setPace([&](const std::atomic<bool>& stop) {
        while (!stop && !release && runningPercentOf(window.engine(), 0) >= 40)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    whenShown(
        [] { return qobject_cast<CSyncDialog*>(QApplication::activeModalWidget()); },
        [&](QWidget* shown) {
            auto* dialog = qobject_cast<CSyncDialog*>(shown);
            centreOver(dialog, &window);
            chooser.folderAnswers.push_back(work.filePath(QStringLiteral("Music")));
            QTest::mouseClick(controlById<QPushButton>(dialog, CSyncDialog::kSourceBrowse),
                              Qt::LeftButton);
            chooser.folderAnswers.push_back(player);
            QTest::mouseClick(controlById<QPushButton>(dialog, CSyncDialog::kDestinationBrowse),
                              Qt::LeftButton);
            if (!QTest::qWaitFor([dialog] { return !dialog->scanning(); }, 60000))
                err << "the sync's plan took too long\n";
            save(composed(&window, {dialog}), "sync-plan.png");
            whenShown([&] { return &window.syncRuns()->progressDialog(); },
                      [&, dialog](QWidget* progress) {
                          // Both conditions are needed: the engine may have reached 40 percent
                          // before the dialog has refreshed its text. Without a time given,
                          // qWaitFor gives up after 5 seconds.
                          const bool held = QTest::qWaitFor([&] {
                              return runningPercentOf(window.engine(), 0) >= 40 &&
                                     window.syncRuns()->progressDialog().currentLine().contains(
                                         "% has completed");
                          });
                          if (!held)
                              err << "the sync was not caught halfway: "
                                  << runningPercentOf(window.engine(), 0) << " "
                                  << window.syncRuns()->progressDialog().currentLine() << "\n";
                          // One more tick of the progress dialog after the hold.
                          QTest::qWait(400);
                          save(composed(&window, {dialog, progress}), "sync-run.png");
                          // Set only after the picture is taken, and also when the hold was
                          // missed, so the pace function cannot keep the sync waiting for good.
                          release = true;
                      });
            QTest::mouseClick(controlById<QPushButton>(dialog, CSyncDialog::kStartButton),
                              Qt::LeftButton);
            if (!QTest::qWaitFor([dialog] { return !dialog->scanning(); }, 60000))
                err << "the plan after the sync took too long\n";
            QWidget* summary = window.syncRuns()->summary();
            // Right edges line up and the summary starts 60 pixels above the dialog's bottom, so
            // most of the plan stays visible: a bottom right corner of (899, 599) and a width of
            // 400 give (499, 539).
            summary->move(dialog->geometry().bottomRight() - QPoint(summary->width(), 60));
            QApplication::processEvents();
            save(composed(&window, {dialog, summary}), "sync-after.png");
            summary->close();
            dialog->close();
        });
    window.openSyncDialog();
    // The pace function refers to a local variable of main, so it is taken out before that
    // variable goes away.
    window.engine().pauseGate.setPace({});
    return ok ? 0 : 1;
}
