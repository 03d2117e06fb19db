// SPDX-License-Identifier: GPL-3.0-or-later
#include "CSyncDialog.h"

#include "ControlIds.h"
#include "DialogLook.h"
#include "FixedSizeWindow.h"
#include "SkinPalette.h"
#include "SyncScan.h"
#include "UnseenLabel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The interval at which watchScan() polls. Scans report through done() and filesSeen() rather than
// signals, so progress and a finished plan show up to about this much late.
constexpr int kScanWatchMs = 100;
constexpr int kTileWidth = 92;
constexpr int kTileGap = 3;

// Gives the widget its control id and place and hands it back in its own type, so a control can be
// made, placed and assigned in one expression.
template <class Widget> Widget* placed(Widget* widget, int id, int x, int y, int w, int h) {
    return placeControl(widget, id, QRect(x, y, w, h));
}

// The label sits 2 pixels below y and is 22 high, so beside a 26 high field placed at the same y
// its text is centred on the field.
QLabel* caption(const QString& text, int y, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(16, y + 2, 110, 22);
    return label;
}

// The scan takes paths as byte strings; encodeName() gives them in the encoding the file system
// uses, which need not be what toStdString() on the text itself would yield.
std::string toLocal(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

// "mp3, M4A .ogg" as the engine takes it: lower case, no dots; empty items left out.
std::vector<std::string> extensionsOf(const QString& text) {
    std::vector<std::string> extensions;
    // Taken by value because the loop strips the item in place. "mp3, M4A .ogg" splits into "mp3",
    // "M4A" and ".ogg", which end as "mp3", "m4a" and "ogg".
    for (QString item :
         text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        while (item.startsWith(QLatin1Char('.')))
            item.remove(0, 1);
        // An item of dots alone is empty by now and is dropped, as is one with a slash, which can
        // not be an extension.
        if (!item.isEmpty() && !item.contains(QLatin1Char('/')))
            extensions.push_back(item.toLower().toStdString());
    }
    return extensions;
}

// True when inner is outer itself or lies below it, judged by the relative path. From /music,
// /music/copy is "copy" and /music itself is ".", both held; /music2 is "../music2" and is not,
// though the names begin alike. A path on another Windows drive stays absolute and is not held
// either.
bool holds(const QString& outer, const QString& inner) {
    const QString relative = QDir(outer).relativeFilePath(inner);
    return relative == QStringLiteral(".") ||
           (!relative.startsWith(QStringLiteral("..")) && !QDir::isAbsolutePath(relative));
}

// A folder as typed: "~/Music" is the one in the home folder, as a shell takes it.
QString typedFolder(const QLineEdit* edit) {
    // Only a lone "~" or a leading "~/" is replaced: with the home folder /home/me, "~/Music"
    // becomes /home/me/Music, while "~bob" stays as typed. An empty result means no folder was
    // given, which folderProblem() tests for.
    QString text = edit->text().trimmed();
    if (text == QStringLiteral("~") || text.startsWith(QStringLiteral("~/")))
        text.replace(0, 1, QDir::homePath());
    return text.isEmpty() ? text : QDir::cleanPath(text);
}

// Counts only the actions that change the copy. Keep, LeftAlone and Stale items are left out, so a
// plan made of those alone gives 0, which reads as up to date and keeps Start disabled.
int workOf(const SyncPlan& plan) {
    int work = 0;
    for (const SyncAction action :
         {SyncAction::Convert, SyncAction::Reconvert, SyncAction::Copy, SyncAction::CopyCover,
          SyncAction::RewritePlaylist, SyncAction::Delete})
        work += plan.count(action);
    return work;
}

} // namespace

// The controls have to exist before planAgain(), which reads the folder boxes and writes the
// status line, and the timer is connected first because planAgain() may start it.
CSyncDialog::CSyncDialog(const AVConvert& target, SyncDialogSetup setup, QWidget* parent)
    : QDialog(parent), target(target), setup(std::move(setup)) {
    setWindowTitle(tr("Sync a library"));
    FixedSizeWindow::apply(this, QSize(600, 488));
    applyDialogLook(this);
    createControls();
    scanWatch.setInterval(kScanWatchMs);
    connect(&scanWatch, &QTimer::timeout, this, &CSyncDialog::watchScan);
    planAgain();
}

namespace {

// Scans still probing when their dialog closes: the window goes on at once, and each is let
// go (its thread joined) once it has ended; at the program's end the rest are waited for.
void letScansEnd(std::vector<std::unique_ptr<SyncScan>> scans) {
    // Both statics are used without a lock, so this is to be called from the GUI thread only,
    // where the timer's handler runs too.
    static std::vector<std::unique_ptr<SyncScan>> ending;
    static QTimer* reaper = nullptr;
    // Empty pointers are skipped, and scans that are already done stay in the parameter and are
    // destroyed on return; their threads have ended, so that does not block. Only those still
    // probing move to the waiting list.
    for (std::unique_ptr<SyncScan>& scan : scans)
        if (scan && !scan->done()) {
            scan->cancel();
            ending.push_back(std::move(scan));
        }
    if (ending.empty() || !QCoreApplication::instance())
        return;
    if (!reaper) {
        // Owned by the application and not by a dialog, as it has to go on firing after the dialog
        // that handed over the scans is gone.
        reaper = new QTimer(QCoreApplication::instance());
        reaper->setInterval(200);
        QObject::connect(reaper, &QTimer::timeout, [] {
            // Erasing a scan destroys it, which joins its thread. Doing so only once done() is
            // true keeps the event loop from stalling here.
            std::erase_if(ending,
                          [](const std::unique_ptr<SyncScan>& scan) { return scan->done(); });
            if (ending.empty())
                reaper->stop();
        });
    }
    reaper->start();
}

} // namespace

// The current scan joins those cancelled earlier, so one call deals with them all; it may be null,
// which letScansEnd() accepts. Leaving the scans to the members' own destruction would hold up the
// closing window until each thread ended.
CSyncDialog::~CSyncDialog() {
    cancelled.push_back(std::move(scan));
    letScansEnd(std::move(cancelled));
}

void CSyncDialog::createControls() {
    sourceEdit = placed(new QLineEdit(setup.source, this), kSourceEdit, 130, 12, 338, 26);
    caption(tr("Library:"), 12, this)->setBuddy(sourceEdit);
    sourceEdit->setPlaceholderText(tr("the folder of your music"));
    auto* sourceBrowse =
        placed(new QPushButton(tr("Browse..."), this), kSourceBrowse, 474, 12, 110, 26);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a line edit
    // would then press one of them, here opening the folder chooser.
    sourceBrowse->setAutoDefault(false);
    sourceBrowse->setAccessibleName(tr("Choose the library folder"));

    destinationEdit =
        placed(new QLineEdit(setup.destination, this), kDestinationEdit, 130, 44, 338, 26);
    caption(tr("Copy to:"), 44, this)->setBuddy(destinationEdit);
    destinationEdit->setPlaceholderText(tr("the folder on the player, phone or card"));
    auto* destinationBrowse =
        placed(new QPushButton(tr("Browse..."), this), kDestinationBrowse, 474, 44, 110, 26);
    destinationBrowse->setAutoDefault(false);
    destinationBrowse->setAccessibleName(tr("Choose the folder of the copy"));

    caption(tr("Profile:"), 80, this);
    auto* profile = new QLabel(this);
    profile->setGeometry(130, 82, 454, 22);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the profile's own
    // text is not taken for a place to fill.
    const QString profileLine = setup.settingsText.isEmpty()
                                    ? setup.profileText
                                    : tr("%1, %2").arg(setup.profileText, setup.settingsText);
    profile->setText(profile->fontMetrics().elidedText(profileLine, Qt::ElideRight, 454));
    profile->setToolTip(tr("The profile and the settings of the main window"));
    caption(tr("Names:"), 106, this);
    auto* names = new QLabel(this);
    names->setGeometry(130, 108, 454, 22);
    names->setText(names->fontMetrics().elidedText(setup.namesText, Qt::ElideRight, 454));
    names->setToolTip(tr("Set in Output rules"));

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(16, 138, 568, 4);

    caption(tr("Options:"), 148, this);
    deleteBox = placed(new QCheckBox(tr("Delete the outputs whose source is gone"), this),
                       kDeleteBox, 130, 148, 454, 24);
    deleteBox->setToolTip(tr("Only files the sync wrote and nobody changed since are deleted, "
                             "and the folders they leave empty"));
    coversBox =
        placed(new QCheckBox(tr("Copy each folder's cover picture beside the outputs"), this),
               kCoversBox, 130, 174, 454, 24);
    coversBox->setToolTip(tr("cover.jpg, folder.jpg, front.jpg (or .png)"));
    playlistsBox =
        placed(new QCheckBox(tr("Copy the playlists (.m3u, .m3u8), their entries renamed"), this),
               kPlaylistsBox, 130, 200, 454, 24);
    cardSafeBox =
        placed(new QCheckBox(tr("Card-safe names (FAT and exFAT memory cards, USB sticks)"), this),
               kCardSafeBox, 130, 226, 454, 24);
    cardSafeBox->setToolTip(tr("Characters such cards refuse, like : ? * \" < > |, are replaced"));
    copyAsIsBox =
        placed(new QCheckBox(tr("Copy as they are:"), this), kCopyAsIsBox, 130, 252, 170, 24);
    copyAsIsBox->setToolTip(tr("Files the player plays already are copied, not converted"));
    copyAsIsEdit =
        placed(new QLineEdit(setup.copyAsIsText, this), kCopyAsIsEdit, 306, 251, 278, 26);
    unseenLabel(copyAsIsEdit, tr("Extensions copied as they are"));
    // The stored choices are set before any signal is connected below, so filling in the boxes
    // starts no scan; the constructor starts the first one itself.
    deleteBox->setChecked(setup.deleteGone);
    coversBox->setChecked(setup.copyCovers);
    playlistsBox->setChecked(setup.playlists);
    cardSafeBox->setChecked(setup.cardSafe);
    copyAsIsBox->setChecked(setup.copyAsIs);
    copyAsIsEdit->setEnabled(setup.copyAsIs);

    auto* countsCaption = new QLabel(tr("What the sync will do:"), this);
    countsCaption->setGeometry(16, 290, 568, 20);
    // The panel is only a background. The numbers are its siblings, created later and so stacked
    // above it, and being direct children of the dialog they are among the controls start()
    // disables.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("countsPanel"));
    panel->setGeometry(16, 312, 568, 66);
    using namespace SkinPalette;
    // The selector names the panel so that the border does not spread to other frames and labels.
    panel->setStyleSheet(QStringLiteral("#countsPanel { background: %1; border: 1px solid %2; "
                                        "border-radius: 4px; }")
                             .arg(listGreen.name(), listBorder.name()));
    // Captions, tips and the numbers in showPlan() share one order, and kDelete and kLeftAlone
    // index into it. A new or moved kind has to be changed in all of these together.
    const QString captions[kCountKinds] = {tr("to convert"), tr("to replace"), tr("to copy"),
                                           tr("to delete"),  tr("up to date"), tr("left alone")};
    const QString tips[kCountKinds] = {
        tr("Sources without an output in the copy yet"),
        tr("Sources, or settings, changed since their output was made: converted again, the "
           "old output replaced once the new one is whole"),
        tr("Files copied as they are, cover pictures and playlists"),
        tr("Outputs whose source is gone"),
        tr("Outputs made from their source as it is now, with these settings"),
        tr("Files in the copy the sync did not write, or that changed since: never touched")};
    QFont numberFont = font();
    numberFont.setPixelSize(22);
    numberFont.setBold(true);
    for (int k = 0; k < kCountKinds; ++k) {
        // Tiles advance by 92 + 3 = 95 pixels: the first starts at x = 20, the second at 115, the
        // third at 210.
        const int x = 18 + k * (kTileWidth + kTileGap) + 2;
        countNumbers[k] = placed(new QLabel(this), kFirstCount + k, x, 316, kTileWidth, 32);
        countNumbers[k]->setFont(numberFont);
        countNumbers[k]->setAlignment(Qt::AlignCenter);
        countNumbers[k]->setToolTip(tips[k]);
        // The description also keeps the plain tip: showPlan() adds file names to the tool tip of
        // the "left alone" tile and rebuilds it from here.
        countNumbers[k]->setAccessibleDescription(tips[k]);
        countNumbers[k]->setAccessibleName(captions[k]);
        auto* below = new QLabel(captions[k], this);
        below->setGeometry(x, 348, kTileWidth, 22);
        below->setAlignment(Qt::AlignCenter);
        below->setToolTip(tips[k]);
        QPalette soft = below->palette();
        soft.setColor(QPalette::WindowText, softText);
        below->setPalette(soft);
    }

    statusText = placed(new QLabel(this), kStatusLine, 16, 384, 568, 20);
    noteText = placed(new QLabel(this), kNoteLine, 16, 404, 568, 36);
    noteText->setWordWrap(true);
    noteText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    scanButton = placed(new QPushButton(tr("Scan again"), this), kScanButton, 16, 448, 140, 28);
    scanButton->setToolTip(tr("Look at the library and the copy again, after they changed"));
    scanButton->setAutoDefault(false);
    startButton = placed(new QPushButton(tr("Start"), this), kStartButton, 396, 448, 92, 28);
    startButton->setToolTip(tr("Carry out the sync shown above"));
    // Enter in a folder box takes the folder; only a click or Space starts a sync.
    startButton->setAutoDefault(false);
    closeButton = placed(new QPushButton(tr("Close"), this), kCloseButton, 492, 448, 92, 28);
    closeButton->setAutoDefault(false);

    // The dialog's message map: every change of folders or options plans again.
    connect(sourceBrowse, &QPushButton::clicked, this, &CSyncDialog::chooseSource);
    connect(destinationBrowse, &QPushButton::clicked, this, &CSyncDialog::chooseDestination);
    // editingFinished comes on Enter and also whenever the box loses focus. The modified flag, set
    // by typing and cleared here, keeps merely tabbing through the box from throwing away a plan
    // and scanning again.
    connect(sourceEdit, &QLineEdit::editingFinished, this, [this] {
        if (sourceEdit->isModified())
            planAgain();
        sourceEdit->setModified(false);
    });
    connect(destinationEdit, &QLineEdit::editingFinished, this, [this] {
        if (destinationEdit->isModified())
            planAgain();
        destinationEdit->setModified(false);
    });
    connect(copyAsIsEdit, &QLineEdit::editingFinished, this, [this] {
        if (copyAsIsEdit->isModified())
            planAgain();
        copyAsIsEdit->setModified(false);
    });
    for (QCheckBox* box : {deleteBox, coversBox, playlistsBox, cardSafeBox})
        connect(box, &QCheckBox::toggled, this, &CSyncDialog::planAgain);
    // Apart from the other boxes because this one also opens or closes its text field, which
    // start() has to restore after a run.
    connect(copyAsIsBox, &QCheckBox::toggled, this, [this](bool on) {
        copyAsIsEdit->setEnabled(on);
        planAgain();
    });
    connect(scanButton, &QPushButton::clicked, this, &CSyncDialog::planAgain);
    connect(startButton, &QPushButton::clicked, this, &CSyncDialog::start);
    connect(closeButton, &QPushButton::clicked, this, &CSyncDialog::reject);
}

void CSyncDialog::chooseSource() {
    if (!setup.chooseFolder)
        return;
    const std::optional<QString> chosen =
        setup.chooseFolder(tr("Choose the library folder:"), typedFolder(sourceEdit));
    // No value and an empty text both count as nothing chosen, and the box and the plan stay as
    // they are.
    if (!chosen || chosen->isEmpty())
        return;
    // setText() neither emits editingFinished nor leaves the box marked as modified, so the new
    // plan has to be asked for here.
    sourceEdit->setText(QDir::cleanPath(*chosen));
    planAgain();
}

void CSyncDialog::chooseDestination() {
    if (!setup.chooseFolder)
        return;
    const std::optional<QString> chosen =
        setup.chooseFolder(tr("Choose the folder of the copy:"), typedFolder(destinationEdit));
    if (!chosen || chosen->isEmpty())
        return;
    destinationEdit->setText(QDir::cleanPath(*chosen));
    planAgain();
}

// The options as the scan takes them, with folders expanded and encoded. The naming rules come
// from the setup with only windowsSafe replaced by the box, and the list of extensions to copy
// keeps its default while its box is off.
SyncOptions CSyncDialog::shownOptions() const {
    SyncOptions options;
    options.source = toLocal(typedFolder(sourceEdit));
    options.destination = toLocal(typedFolder(destinationEdit));
    options.extension = setup.extension;
    options.rules = setup.rules;
    options.rules.windowsSafe = cardSafeBox->isChecked();
    options.deleteGone = deleteBox->isChecked();
    options.copyCovers = coversBox->isChecked();
    options.playlists = playlistsBox->isChecked();
    if (copyAsIsBox->isChecked())
        options.copyAsIs = extensionsOf(copyAsIsEdit->text());
    options.jobs = setup.jobs;
    return options;
}

// The choices as they should be shown again, not as the scan uses them: folders are trimmed but a
// "~" is kept, and the extensions are returned even when their box is off, so they are not lost.
SyncDialogSetup CSyncDialog::shownChoices() const {
    SyncDialogSetup shown = setup;
    shown.source = sourceEdit->text().trimmed();
    shown.destination = destinationEdit->text().trimmed();
    shown.deleteGone = deleteBox->isChecked();
    shown.copyCovers = coversBox->isChecked();
    shown.playlists = playlistsBox->isChecked();
    shown.cardSafe = cardSafeBox->isChecked();
    shown.copyAsIs = copyAsIsBox->isChecked();
    shown.copyAsIsText = copyAsIsEdit->text();
    return shown;
}

// Reads the numbers back from the labels. The dash shown while there is no plan does not parse, so
// toInt() gives 0 for it.
std::array<int, CSyncDialog::kCountKinds> CSyncDialog::shownCounts() const {
    std::array<int, kCountKinds> counts{};
    for (int k = 0; k < kCountKinds; ++k)
        counts[k] = countNumbers[k]->text().toInt();
    return counts;
}

// Returns the first thing that stands in the way of a scan, or an empty text when there is none. A
// destination that does not exist yet is allowed; one that is a file is not.
QString CSyncDialog::folderProblem() const {
    const QString source = typedFolder(sourceEdit);
    const QString destination = typedFolder(destinationEdit);
    if (source.isEmpty())
        return tr("Choose the library folder and the folder of its copy.");
    if (!QFileInfo(source).isDir())
        return tr("The library folder %1 does not exist.").arg(QDir::toNativeSeparators(source));
    if (destination.isEmpty())
        return tr("Choose the folder of the copy.");
    const QFileInfo there(destination);
    if (there.exists() && !there.isDir())
        return tr("The copy's folder %1 is a file.").arg(QDir::toNativeSeparators(destination));
    // Canonical paths resolve links, so two spellings of one folder compare as equal. A path that
    // does not exist has no canonical form and would come back empty, hence the absolute path for
    // a copy still to be created.
    const QString library = QFileInfo(source).canonicalFilePath();
    const QString copy = there.exists() ? there.canonicalFilePath() : there.absoluteFilePath();
    // Asked both ways round: /music with /music/copy fails the first test, /music/lib with /music
    // the second, and the same folder twice fails at once.
    if (holds(library, copy) || holds(copy, library))
        return tr("The copy and the library must not lie in each other.");
    return {};
}

// Drops the current plan and starts a scan for what the dialog shows now. Both ways out go through
// showNoPlan(), so Start is off until watchScan() has a new plan to show.
void CSyncDialog::planAgain() {
    if (running)
        return;
    if (scan && !scan->done()) {
        // A cancelled scan takes a while to stop, and destroying it now would wait for its thread.
        // It is parked instead, and the timer is started here because the code below may return
        // without a new scan, leaving nobody to clear it away.
        scan->cancel();
        cancelled.push_back(std::move(scan));
        scanWatch.start();
    }
    scan.reset();
    plan.reset();
    if (const QString problem = folderProblem(); !problem.isEmpty()) {
        // The warning colour is used only when both boxes hold text; with one still empty the
        // message is a prompt, not an error.
        showNoPlan(problem, !sourceEdit->text().trimmed().isEmpty() &&
                                !destinationEdit->text().trimmed().isEmpty());
        return;
    }
    scan = std::make_unique<SyncScan>(shownOptions(), target);
    showNoPlan(tr("Scanning the library..."), false);
    scanWatch.start();
}

void CSyncDialog::watchScan() {
    // A plan may have been shown while an older scan was still stopping, with Start held back for
    // that reason. When the last one goes, Start has to be judged again, as nothing else would
    // enable it.
    if (!cancelled.empty()) {
        std::erase_if(cancelled, [](const std::unique_ptr<SyncScan>& old) { return old->done(); });
        if (cancelled.empty())
            updateStart();
    }
    // Without a current scan the timer runs only for the cancelled ones, and stops with the last
    // of them.
    if (!scan) {
        if (cancelled.empty())
            scanWatch.stop();
        return;
    }
    if (!scan->done()) {
        // The plural form of tr() takes an int, so the 64-bit count is capped at 1 << 30 =
        // 1073741824, which fits.
        const int seen = static_cast<int>(std::min<std::int64_t>(scan->filesSeen(), 1 << 30));
        statusText->setText(tr("Scanning the library: %n file(s) seen...", "", seen));
        return;
    }
    if (cancelled.empty())
        scanWatch.stop();
    // The options the plan was made with are kept for the run, so start() does not read the
    // controls again. They have to be fetched before the scan is reset.
    planOptions = scan->options();
    SyncPlan made = scan->takePlan();
    scan.reset();
    // A failed scan leaves plan empty, so a plan that is set is one that was made without an
    // error.
    if (!made.error.empty()) {
        showNoPlan(tr("The sync can not begin: %1").arg(QString::fromStdString(made.error)), true);
        return;
    }
    plan = std::move(made);
    showPlan();
}

void CSyncDialog::showNoPlan(const QString& status, bool problem) {
    for (QLabel* number : countNumbers)
        number->setText(QStringLiteral("–"));
    QPalette look = statusText->palette();
    look.setColor(QPalette::WindowText, problem ? accentTextColour() : SkinPalette::text);
    statusText->setPalette(look);
    statusText->setText(status);
    noteText->clear();
    startButton->setEnabled(false);
}

// Needs plan to be set. It fills the tiles, the status line and the notes, and leaves Start to
// updateStart().
void CSyncDialog::showPlan() {
    const SyncPlan& p = *plan;
    // Six tiles stand for more actions than that: 3 files copied, 2 covers and 1 playlist show as
    // 6 under "to copy". Stale outputs have no tile and appear in the notes.
    const int numbers[kCountKinds] = {p.count(SyncAction::Convert),
                                      p.count(SyncAction::Reconvert),
                                      p.count(SyncAction::Copy) + p.count(SyncAction::CopyCover) +
                                          p.count(SyncAction::RewritePlaylist),
                                      p.count(SyncAction::Delete),
                                      p.count(SyncAction::Keep),
                                      p.count(SyncAction::LeftAlone)};
    // What will change stands out; a deletion in the accent colour.
    for (int k = 0; k < kCountKinds; ++k) {
        countNumbers[k]->setText(QString::number(numbers[k]));
        QPalette ink = countNumbers[k]->palette();
        ink.setColor(QPalette::WindowText, numbers[k] == 0 ? SkinPalette::softText
                                           : k == kDelete  ? accentTextColour()
                                                           : SkinPalette::deep);
        countNumbers[k]->setPalette(ink);
    }
    QPalette look = statusText->palette();
    look.setColor(QPalette::WindowText, SkinPalette::text);
    statusText->setPalette(look);
    const int files = static_cast<int>(std::min<std::int64_t>(p.scannedFiles, 1 << 30));
    const int work = workOf(p);
    statusText->setText(
        work == 0 ? tr("%n file(s) in the library: the copy is up to date.", "", files)
                  : tr("%n file(s) in the library: Start makes the copy match it.", "", files));
    QStringList notes;
    if (const int stale = p.count(SyncAction::Stale); stale > 0)
        notes << tr("%n output(s) whose source is gone stay, as deleting is off.", "", stale);
    if (numbers[kLeftAlone] > 0) {
        QStringList examples;
        // At most ten names go into the tool tip, while the note gives the full count.
        for (const SyncItem& item : p.items)
            if (item.action == SyncAction::LeftAlone && examples.size() < 10)
                examples << QString::fromStdString(item.output);
        notes << tr("%n file(s) in the way are left alone: the sync did not write them, or they "
                    "changed since.",
                    "", numbers[kLeftAlone]);
        // Built on the stored description and not on the present tool tip, which may still hold
        // the names from an earlier plan.
        examples.prepend(countNumbers[kLeftAlone]->accessibleDescription() + QLatin1Char(':'));
        countNumbers[kLeftAlone]->setToolTip(examples.join(QLatin1Char('\n')));
    } else {
        countNumbers[kLeftAlone]->setToolTip(countNumbers[kLeftAlone]->accessibleDescription());
    }
    noteText->setText(notes.join(QLatin1Char(' ')));
    updateStart();
}

// A plan with work to do, and no cancelled scan still reading the engine's parameters the
// run is about to use.
void CSyncDialog::updateStart() {
    // Tests the same conditions as start(), plus that there is work to do; a change to one belongs
    // in the other too.
    startButton->setEnabled(plan && workOf(*plan) > 0 && runner && cancelled.empty() && !running);
}

void CSyncDialog::start() {
    if (!plan || running || !runner || !cancelled.empty())
        return;
    // Set before the controls are disabled: a folder box that loses the focus that way can emit
    // editingFinished, and planAgain() would drop the plan if this flag did not turn it back. It
    // also holds off closing and a second start.
    running = true;
    // Its own controls only: the run's progress dialog and summary are its children too.
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls)
        if (!w->isWindow())
            w->setEnabled(false);
    statusText->setText(tr("Syncing..."));
    // Moving out of an optional leaves it set with a hollow value, so plan is reset as well and
    // can not be taken for one still to be run.
    SyncPlan taken = std::move(*plan);
    plan.reset();
    // The code below relies on this call returning only when the run has ended.
    runner(planOptions, std::move(taken));
    for (QWidget* w : controls)
        if (!w->isWindow())
            w->setEnabled(true);
    // The loop above enabled everything, so the extensions field has to follow its box again.
    // Start was enabled too, and planAgain() below turns it off until a new plan is there.
    copyAsIsEdit->setEnabled(copyAsIsBox->isChecked());
    // Cleared before planAgain(), which does nothing while a run is marked as under way.
    running = false;
    if (closeAfterRun) {
        QDialog::reject();
        return;
    }
    // What is left to do after the run (nothing, when it went through).
    planAgain();
}

// During a run this only leaves a request, which start() carries out once the runner has returned;
// otherwise the dialog closes at once.
void CSyncDialog::closeWhenRunEnds() {
    if (running)
        closeAfterRun = true;
    else
        reject();
}

// Escape and the close box: a scan under way is cancelled; a run first has to end.
void CSyncDialog::reject() {
    // A scan needs no handling here, as the destructor cancels it and hands it on.
    if (running)
        return;
    QDialog::reject();
}

void CSyncDialog::closeEvent(QCloseEvent* event) {
    if (running) {
        // The event is refused here, so the window stays open for as long as start() is still
        // working with its controls.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
