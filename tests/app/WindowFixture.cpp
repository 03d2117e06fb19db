// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "AVConvert.h"
#include "TaskColumns.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <thread>

void WindowTest::SetUp() {
    window = startWindow();
}

void WindowTest::TearDown() {
    // The engine is the process's: a pace a test set must not hold the next test's runs.
    if (window)
        window->engine().pauseGate.setPace({});
    window.reset();
}

QString WindowTest::programFolder() const {
    return QString::fromStdString(program.path().string());
}

// Kept apart from SetUp so that a test can close its window and start another, for example after
// writing settings that are read at the start. The caller owns the window.
std::unique_ptr<CMorvaneDlg> WindowTest::startWindow() {
    auto w = std::make_unique<CMorvaneDlg>(programFolder());
    w->runs().setPowerOffCountdown(0);
    w->show();
    return w;
}

// The click is delivered synchronously. If the button opens a modal dialog, the call returns only
// when that closes, so whatever answers the dialog must be set up beforehand.
void WindowTest::click(int id) {
    CControlButton* b = button(id);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

void WindowTest::addThroughDialog(const QStringList& paths) {
    // The answer is queued first, because the file chooser is asked during the click.
    chooser.fileAnswers.push_back(paths);
    click(1000);
    waitForAdding();
}

void WindowTest::waitForAdding() {
    fixture::waitUntil(
        [&] {
            // Events are handled before the flag is read, so work already queued for the window's
            // thread gets its turn on each poll.
            QApplication::processEvents();
            return !window->addingFiles();
        },
        std::chrono::seconds(60));
    ASSERT_FALSE(window->addingFiles());
}

QStringList WindowTest::rows() const {
    QStringList result;
    for (int r = 0; r < list()->GetItemCount(); ++r) {
        QStringList texts;
        for (int c = 0; c <= TaskColumn::Duration; ++c)
            texts.append(cell(r, c));
        texts.append(list()->GetCheck(r) ? "checked" : "unchecked");
        result.append(texts.join('|'));
    }
    return result;
}

QString WindowTest::tone(const std::string& name, double seconds, const std::string& extra) {
    return QString::fromStdString(fixture::tone(media, name, seconds, 44100, 2, extra));
}

// The timer can fire only while the click runs an event loop, which the run does. The step is
// tried every 5 ms once the progress dialog is visible, again after each false, and no more after
// it returns true.
void WindowTest::runWith(int id, const std::function<bool(CAVConvertDlg&)>& step) {
    QTimer poll;
    bool done = false;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!done && window->progressDialog().isVisible())
            done = step(window->progressDialog());
    });
    poll.start();
    click(id);
    poll.stop();
}

void WindowTest::holdRunsAt(int task, int percent) {
    runsReleased = false;
    AVConvert& engine = window->engine();
    engine.pauseGate.setPace([this, &engine, task, percent](const std::atomic<bool>& stop) {
        // The run waits here while both limits are reached. With task 1 and 50 percent, task 0
        // passes freely and task 1 waits from 50 percent on. A stop or runsReleased ends the wait,
        // so a held run can still be cancelled.
        while (!stop && !runsReleased && engine.currentTask >= task &&
               engine.progressPercent >= percent)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

void WindowTest::typeOutputFolder(const QString& folder) {
    QLineEdit* edit = window->outputFolderBox()->lineEdit();
    edit->selectAll();
    // Typing an empty string sends no keys and would leave the old folder in place, so the
    // selected text is deleted instead.
    if (folder.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, folder);
}

void chooseInMenu(QMenu* menu, QAction* item) {
    // Down moves over the enabled items only, from the top, and wraps at the end.
    for (qsizetype step = 0; step <= menu->actions().size() && menu->activeAction() != item; ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    // Checked before Return is pressed, so that no other item is triggered. A disabled item never
    // becomes active: the loop gives up after one step more than the menu has actions, and the
    // test fails here.
    ASSERT_EQ(menu->activeAction(), item) << item->text().toStdString();
    QTest::keyClick(menu, Qt::Key_Return);
}

void dropOn(CMorvaneDlg* window, const QStringList& paths) {
    // The events only point to this data, so it has to live until both have been handled.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(QUrl::fromLocalFile(p));
    data.setUrls(urls);
    const QPoint where(300, 200);
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    ASSERT_TRUE(drop.isAccepted());
    QApplication::processEvents();
    ASSERT_TRUE(fixture::waitUntil(
        [&] {
            QApplication::processEvents();
            return !window->addingFiles();
        },
        std::chrono::seconds(60)));
}
