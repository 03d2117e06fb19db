// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileAdder.h"

#include "CCheckListCtrl.h"
#include "ConversionSettings.h"
#include "CueInputs.h"
#include "FailureReason.h"
#include "FileProber.h"
#include "PathTexts.h"
#include "TaskList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <thread>

namespace {

// A long add shows its progress once it has taken this long.
constexpr int kAddProgressDelayMs = 500;
// Rows are inserted in slices of about this long, so the window repaints between them.
constexpr int kSliceMs = 40;

// "File:<name> is invalid! (<reason>)"
QString refusalLine(const QString& path, const ProbeResult& probe) {
    const std::string reason = failureReason(probe.error);
    return QCoreApplication::translate("CMorvaneDlg", "File:%1 is invalid! (%2)")
        .arg(fileNameOfPath(path), QCoreApplication::translate("FailureReason", reason.c_str()));
}

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// "File:<name> is invalid! (<reason>)" for a cue sheet that gives no tracks.
QString sheetRefusalLine(const QString& path, const CueSheet& sheet) {
    QString reason = QCoreApplication::translate("CueSheet", cueProblemPattern(sheet.problem));
    if (sheet.problem == CueProblem::FileMissing)
        reason = reason.arg(QString::fromStdString(sheet.problemFile));
    return QCoreApplication::translate("CMorvaneDlg", "File:%1 is invalid! (%2)")
        .arg(fileNameOfPath(path), reason);
}

} // namespace

FileAdder::FileAdder(QWidget* window, TaskList& tasks, const QList<AddedFile>& files,
                     const QString& format, AddPlacement placement,
                     std::function<void()> firstAppended, std::function<void()> finished,
                     FileProber::Pace pace)
    : window(window), tasks(tasks), format(format), where(placement),
      firstAppended(std::move(firstAppended)), finished(std::move(finished)),
      rowsBefore(tasks.count()),
      box(QCoreApplication::translate("CMorvaneDlg", "Adding files..."),
          QCoreApplication::translate("CMorvaneDlg", "Cancel"), 0, 0, window) {
    // Cue sheets become their tracks before anything is probed.
    std::vector<SourceInput> inputs;
    for (const AddedFile& file : files)
        inputs.push_back({localFileName(cleanedPath(file.path)), !file.root.isEmpty()});
    CueExpansion expanded =
        expandCueSheets(inputs, {.hiddenTrack = conversionSettings().hiddenTrack});
    for (const RefusedSheet& sheet : expanded.refused) {
        if (sheet.notMedia(inputs[sheet.input]))
            ++leftOut;
        else
            refused.append(sheetRefusalLine(files[sheet.input].path, sheet.sheet));
    }
    std::vector<std::string> names;
    std::vector<ProbeOrigin> origins;
    for (TaskSource& source : expanded.sources) {
        const AddedFile& file = files[source.input];
        paths.append(source.track
                         ? cleanedPath(QFile::decodeName(QByteArray::fromStdString(source.path)))
                         : cleanedPath(file.path));
        roots.append(file.root);
        tracks.push_back(std::move(source.track));
        names.push_back(localFileName(paths.last()));
        // A sheet's file is named by the sheet: tried and reported whatever it holds.
        origins.push_back(file.root.isEmpty() || tracks.back() ? ProbeOrigin::Named
                                                               : ProbeOrigin::Found);
    }
    results.resize(paths.size());
    box.setMaximum(static_cast<int>(paths.size()));
    box.setWindowTitle(QStringLiteral("Sorvanta"));
    // Not modal: a modal box's setValue runs the event loop of its own. The window's input
    // is held off by the filter below instead.
    box.setWindowModality(Qt::NonModal);
    // Shown by the timer below, which stops with the add; the box's own timer would also
    // fire while a refusal message waits for the user and cover it with an idle box.
    box.setValue(0);
    box.setMinimumDuration(std::numeric_limits<int>::max());
    box.setAutoClose(false);
    box.setAutoReset(false);
    connect(&box, &QProgressDialog::canceled, this, &FileAdder::finish);
    showTimer.setSingleShot(true);
    connect(&showTimer, &QTimer::timeout, this, &FileAdder::showProgress);
    showTimer.start(kAddProgressDelayMs);
    sinceBoxShown.start();
    qApp->installEventFilter(this);
    if (paths.isEmpty()) {
        finish();
        return;
    }
    prober = std::make_unique<FileProber>(
        std::move(names), std::min(std::thread::hardware_concurrency(), 8u),
        [this](std::size_t index, ProbeResult result) {
            QMetaObject::invokeMethod(
                this,
                [this, index, result = std::move(result)]() mutable {
                    arrived(index, std::move(result));
                },
                Qt::QueuedConnection);
        },
        std::move(pace), std::move(origins));
}

FileAdder::~FileAdder() {
    qApp->removeEventFilter(this);
    // The workers go first, so no queued result is posted to an adder that is going.
    prober.reset();
}

bool FileAdder::eventFilter(QObject* watched, QEvent* event) {
    if (done || !isUserInput(event->type()))
        return false;
    // A shortcut's events go to the shortcut object, whose parent is the widget.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget && watched)
        widget = qobject_cast<QWidget*>(watched->parent());
    return widget && widget->window() == window;
}

void FileAdder::arrived(std::size_t index, ProbeResult result) {
    if (done || index >= results.size())
        return;
    results[index] = std::move(result);
    if (index == nextIndex && !insertPosted)
        insertReady();
}

void FileAdder::insertReady() {
    insertPosted = false;
    QElapsedTimer slice;
    slice.start();
    while (!done && nextIndex < results.size() && results[nextIndex]) {
        if (slice.elapsed() >= kSliceMs) {
            // The rest in a later call: repaints and the box's Cancel come in between.
            insertPosted = true;
            QMetaObject::invokeMethod(this, &FileAdder::insertReady, Qt::QueuedConnection);
            return;
        }
        insert(static_cast<qsizetype>(nextIndex), *results[nextIndex]);
        results[nextIndex].reset();
        ++nextIndex;
    }
    if (done)
        return;
    if (nextIndex == results.size()) {
        finish();
        return;
    }
    if (sinceBoxShown.elapsed() >= kSliceMs) {
        box.setValue(static_cast<int>(nextIndex));
        box.setLabelText(QCoreApplication::translate("CMorvaneDlg", "Adding files... %1 of %2")
                             .arg(nextIndex)
                             .arg(paths.size()));
        sinceBoxShown.restart();
    }
}

void FileAdder::insert(qsizetype index, const ProbeResult& result) {
    if (result.notMedia) {
        ++leftOut;
        return;
    }
    if (!result.accepted()) {
        refused.append(refusalLine(paths[index], result));
        return;
    }
    ++accepted;
    tasks.control()->SetItemSelected(0, false);
    // Rows keep the order the files came in: appended checked, or one block at the top.
    const bool append = where == AddPlacement::AppendChecked;
    const int row = tasks.insert(append ? rowsBefore + accepted - 1 : accepted - 1, paths[index],
                                 result.info, format, append);
    tasks.setTreeRoot(row, roots[index]);
    if (tracks[index])
        tasks.setTrack(row, *tracks[index]);
    // The preview's faces change once; later calls would set the same faces again.
    if (append && accepted == 1 && firstAppended)
        firstAppended();
}

void FileAdder::showProgress() {
    if (done || box.isVisible())
        return;
    box.setValue(static_cast<int>(nextIndex));
    box.setLabelText(QCoreApplication::translate("CMorvaneDlg", "Adding files... %1 of %2")
                         .arg(nextIndex)
                         .arg(paths.size()));
    box.show();
}

void FileAdder::finish() {
    if (done)
        return;
    done = true;
    showTimer.stop();
    if (prober)
        prober->cancel();
    qApp->removeEventFilter(this);
    box.hide();
    // From the window's event loop, so the owner may destroy the adder there.
    QMetaObject::invokeMethod(window, finished, Qt::QueuedConnection);
}
