// SPDX-License-Identifier: GPL-3.0-or-later
#include "COutputRules.h"

#include "ControlIds.h"
#include "DialogLook.h"
#include "FixedSizeWindow.h"
#include "IniFile.h"
#include "MediaProbe.h"
#include "OutputFile.h"
#include "OutputName.h"
#include "OutputRulesSettings.h"
#include "RunRequest.h"
#include "SoundCopy.h"
#include "UnseenLabel.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <set>

namespace {

// Edits a set of output rules while a live preview names the tasks of the next run. showRules puts
// rules into the controls and shownRules reads them back, so the widgets hold the pending choice,
// and the caller's rules stay untouched until takeShownRules overwrites them. The controls that
// affect names or notes report to choicesChanged, which enables fields, shows a pattern error and
// redraws the preview. The preview works on the dialog's own task list, whose tags one probe fills
// in at most once. createControls must run before showRules, which writes to the widgets it makes.
enum PlaceItem { kFolder, kNextToSource, kTree };
// These values are compared with currentIndex(), so their order must match the texts given to
// addItems in createControls. The same holds for the places and the existing-file choices.
enum NameItem { kSourceName, kPattern };
enum ExistingItem { kKeepBoth, kSkip };
enum PreviewColumn { kSourceColumn, kOutputColumn, kNoteColumn };

template <class Widget> Widget* placed(Widget* widget, int id, int x, int y, int w, int h) {
    return placeControl(widget, id, QRect(x, y, w, h));
}

// `y` is the top of the control the caption belongs to. At y = 12 the label spans 14 to 36 and the
// 26-high control 12 to 38, so both are centred on 25.
QLabel* caption(const QString& text, int y, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(16, y + 2, 110, 22);
    return label;
}

// Paths are held as bytes in the file system's encoding, unlike patterns and the missing-tag text,
// which are UTF-8. toLocal is the way back.
QString fromLocal(const std::string& text) {
    return QFile::decodeName(QByteArray::fromStdString(text));
}

std::string toLocal(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

bool exists(const std::string& path) {
    return QFileInfo::exists(fromLocal(path));
}

} // namespace

// Keeps a reference to the caller's rules, which must outlive the dialog, but owns its preview,
// because the probe writes tags into it. showRules draws the first preview and may already read
// source files.
COutputRules::COutputRules(OutputRules& rules, QString settingsFile, OutputRulesPreview preview,
                           QWidget* parent)
    : QDialog(parent), rules(rules), settingsFile(std::move(settingsFile)),
      preview(std::move(preview)) {
    setWindowTitle(tr("Output rules"));
    FixedSizeWindow::apply(this, QSize(600, 514));
    applyDialogLook(this);
    createControls();
    showRules(rules);
}

// Positions are fixed in a 600 by 514 window with side margins of 16: the wide controls end at 130
// + 454 = 584. The connections come last, because filling a list changes its current index, and
// choicesChanged would then meet widgets that are still null.
void COutputRules::createControls() {
    placeList = placed(new QComboBox(this), 1151, 130, 12, 454, 26);
    caption(tr("Where:"), 12, this)->setBuddy(placeList);
    placeList->addItems({tr("In the output folder"), tr("Next to each source file"),
                         tr("Under the output folder, the source folders mirrored")});

    rootEdit = placed(new QLineEdit(this), 1152, 130, 44, 454, 26);
    caption(tr("Mirror below:"), 44, this)->setBuddy(rootEdit);
    rootEdit->setPlaceholderText(tr("the dropped folder, or the common folder of the files"));

    nameList = placed(new QComboBox(this), 1153, 130, 76, 170, 26);
    caption(tr("Name:"), 76, this)->setBuddy(nameList);
    nameList->addItems({tr("The source file's name"), tr("A pattern of tags")});
    patternBox = placed(new QComboBox(this), 1154, 306, 76, 278, 26);
    patternBox->setEditable(true);
    // Otherwise Enter would add the typed text to the list of examples.
    patternBox->setInsertPolicy(QComboBox::NoInsert);
    // What the user types is the pattern, with no completion from the examples.
    patternBox->setCompleter(nullptr);
    unseenLabel(patternBox, tr("Name pattern"));
    patternBox->addItems({QStringLiteral("{artist}/{album}/{track:02} {title}"),
                          QStringLiteral("{albumartist}/{album}/{disc}-{track:02} {title}"),
                          QStringLiteral("{artist} - {title}"),
                          QStringLiteral("{track:02} - {title}")});
    auto* fields = new QLabel(tr("Fields: {artist} {albumartist} {album} {title} {track} "
                                 "{track:02} {disc} {year} {genre} {filename} {part} (a part's "
                                 "number among the parts of its file); a \"/\" makes "
                                 "a subfolder."),
                              this);
    fields->setWordWrap(true);
    fields->setGeometry(130, 104, 454, 34);

    missingEdit = placed(new QLineEdit(this), 1155, 130, 140, 150, 26);
    caption(tr("Missing tag:"), 140, this)->setBuddy(missingEdit);
    windowsBox = placed(new QCheckBox(tr("Names Windows takes (USB sticks, phones)"), this), 1156,
                        296, 140, 288, 26);

    existingList = placed(new QComboBox(this), 1157, 130, 172, 454, 26);
    caption(tr("Existing files:"), 172, this)->setBuddy(existingList);
    existingList->addItems({tr("Keep both: the new output is named name(0)"),
                            tr("Skip the task: convert only what is missing")});

    cueBox = placed(new QCheckBox(tr("Merge: also write a cue sheet beside the merged file"), this),
                    1162, 130, 204, 454, 26);

    problemText = placed(new QLabel(this), 1160, 16, 234, 568, 20);
    QPalette warning = problemText->palette();
    warning.setColor(QPalette::WindowText, accentTextColour());
    problemText->setPalette(warning);

    auto* previewCaption = new QLabel(tr("Preview of the next run:"), this);
    previewCaption->setGeometry(16, 256, 568, 20);
    previewList = placed(new QTreeWidget(this), 1158, 16, 278, 568, 148);
    previewList->setAccessibleName(previewCaption->text());
    previewList->setRootIsDecorated(false);
    previewList->setUniformRowHeights(true);
    // Long paths keep their start and their file name in view.
    previewList->setTextElideMode(Qt::ElideMiddle);
    previewList->setSelectionMode(QAbstractItemView::SingleSelection);
    previewList->setHeaderLabels({tr("Source file"), tr("Output file"), tr("Note")});
    // The notes are read whole, in every language; the output names, cut in their middle,
    // take the rest.
    int noteWidth = previewList->fontMetrics().horizontalAdvance(tr("Note")) + 24;
    // These are the notes updatePreview can give. A new note there belongs here too, or the column
    // may cut it.
    for (const QString& note : {tr("Skipped: it exists"), tr("The name exists: a new name"),
                                tr("A task above has this name")})
        noteWidth = std::max(noteWidth, previewList->fontMetrics().horizontalAdvance(note) + 12);
    const int sourceWidth = 150;
    previewList->header()->resizeSection(kSourceColumn, sourceWidth);
    previewList->header()->resizeSection(kOutputColumn, previewList->contentsRect().width() -
                                                            sourceWidth - noteWidth);

    auto* syncCaption =
        new QLabel(tr("A converted copy of a whole library, kept in step with it:"), this);
    syncCaption->setWordWrap(true);
    syncCaption->setGeometry(16, 432, 350, 36);
    syncButton = placed(new QPushButton(tr("Sync a Library..."), this), 1163, 374, 436, 210, 28);
    // Without auto-default this button does not become the default one when it gets the focus, so
    // OK keeps that role.
    syncButton->setAutoDefault(false);
    syncButton->setToolTip(tr("Takes these rules, as OK does, and opens the sync"));

    defaultButton = placed(new QPushButton(tr("Default"), this), 1159, 16, 474, 92, 28);
    defaultButton->setAutoDefault(false);
    coverBox = placed(new QCheckBox(tr("Covers from the folder"), this), 1161, 120, 474, 268, 28);
    coverBox->setToolTip(tr("A file without a picture of its own gets its folder's cover.jpg, "
                            "folder.jpg or front.jpg (or .png)"));
    okButton = placed(new QPushButton(tr("OK"), this), 1, 396, 474, 92, 28);
    okButton->setDefault(true);
    cancelButton = placed(new QPushButton(tr("Cancel"), this), 2, 492, 474, 92, 28);

    // The dialog's message map: every choice renames the preview at once.
    connect(placeList, &QComboBox::currentIndexChanged, this, &COutputRules::choicesChanged);
    connect(rootEdit, &QLineEdit::textChanged, this, &COutputRules::choicesChanged);
    connect(nameList, &QComboBox::currentIndexChanged, this, &COutputRules::choicesChanged);
    connect(patternBox, &QComboBox::editTextChanged, this, &COutputRules::choicesChanged);
    connect(missingEdit, &QLineEdit::textChanged, this, &COutputRules::choicesChanged);
    connect(windowsBox, &QCheckBox::toggled, this, &COutputRules::choicesChanged);
    // coverBox and cueBox have no connection: shownRules reads their state when the rules are
    // taken.
    connect(existingList, &QComboBox::currentIndexChanged, this, &COutputRules::choicesChanged);
    // Only the controls change here; the rules in force stay until OK or Sync a Library takes the
    // new ones.
    connect(defaultButton, &QPushButton::clicked, this, [this] { showRules(OutputRules{}); });
    connect(okButton, &QPushButton::clicked, this, &COutputRules::accept);
    // done() does not pass through accept(), so the rules are taken here first. The result 3
    // differs from Rejected (0) and Accepted (1), which lets the caller tell the three endings
    // apart.
    connect(syncButton, &QPushButton::clicked, this, [this] {
        if (takeShownRules())
            done(kSyncChosen);
    });
    connect(cancelButton, &QPushButton::clicked, this, &COutputRules::reject);
}

void COutputRules::showRules(const OutputRules& shown) {
    // Blocked until the function returns, so that the setters below do not each redraw the preview
    // from half-set controls. This is why choicesChanged is called directly at the end.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(placeList),    QSignalBlocker(rootEdit),    QSignalBlocker(nameList),
        QSignalBlocker(patternBox),   QSignalBlocker(missingEdit), QSignalBlocker(windowsBox),
        QSignalBlocker(existingList), QSignalBlocker(coverBox),    QSignalBlocker(cueBox)};
    placeList->setCurrentIndex(shown.place == OutputPlace::nextToSource ? kNextToSource
                               : shown.place == OutputPlace::sourceTree ? kTree
                                                                        : kFolder);
    rootEdit->setText(fromLocal(shown.treeRoot));
    nameList->setCurrentIndex(shown.namePattern.empty() ? kSourceName : kPattern);
    // Without a pattern the greyed box holds the first example, so a switch to "A pattern of tags"
    // starts from that text.
    if (!shown.namePattern.empty())
        patternBox->setEditText(QString::fromStdString(shown.namePattern));
    else
        patternBox->setCurrentIndex(0);
    missingEdit->setText(QString::fromStdString(shown.missingTag));
    windowsBox->setChecked(shown.windowsSafe);
    existingList->setCurrentIndex(shown.skipExisting ? kSkip : kKeepBoth);
    coverBox->setChecked(shown.covers.fromFolder);
    cueBox->setChecked(shown.cueSheet);
    choicesChanged();
}

// Builds the rules afresh from the controls and does not judge them: the pattern may be unusable,
// so both callers here test it with patternError.
OutputRules COutputRules::shownRules() const {
    OutputRules shown;
    const int place = placeList->currentIndex();
    shown.place = place == kNextToSource ? OutputPlace::nextToSource
                  : place == kTree       ? OutputPlace::sourceTree
                                         : OutputPlace::outputFolder;
    // For the other places the root keeps its default, so a folder left in the greyed box does not
    // reach the rules.
    if (shown.place == OutputPlace::sourceTree)
        shown.treeRoot = toLocal(rootEdit->text().trimmed());
    // An empty pattern means the source file's name, so the text is taken only when the pattern is
    // chosen.
    if (nameList->currentIndex() == kPattern)
        shown.namePattern = patternBox->currentText().toStdString();
    shown.missingTag = missingEdit->text().toStdString();
    shown.windowsSafe = windowsBox->isChecked();
    shown.skipExisting = existingList->currentIndex() == kSkip;
    // The largest cover size is the settings file's alone: the dialog keeps it.
    shown.covers.largest = rules.covers.largest;
    shown.covers.fromFolder = coverBox->isChecked();
    shown.cueSheet = cueBox->isChecked();
    return shown;
}

void COutputRules::choicesChanged() {
    rootEdit->setEnabled(placeList->currentIndex() == kTree);
    const bool pattern = nameList->currentIndex() == kPattern;
    patternBox->setEnabled(pattern);
    missingEdit->setEnabled(pattern);
    // The pattern is checked only while it is in use; an unusable one left in the greyed box
    // neither shows a message nor blocks OK.
    const std::string problem =
        pattern ? patternError(patternBox->currentText().toStdString()) : std::string();
    problemText->setText(
        problem.empty()
            ? QString()
            : tr("The name pattern is not usable: %1").arg(QString::fromStdString(problem)));
    okButton->setEnabled(problem.empty());
    syncButton->setEnabled(problem.empty());
    updatePreview();
}

// The tasks shown: the first rows of the run, and the selected one wherever it is.
void COutputRules::updatePreview() {
    // Cleared before the pattern is tested, so an unusable pattern leaves an empty list and no
    // outdated names.
    previewList->clear();
    const OutputRules shown = shownRules();
    if (!patternError(shown.namePattern).empty())
        return;
    // Must come before the names are made, since it fills in the tags and extensions they use.
    // Plain source names need neither, so no file is opened for them.
    if (!shown.namePattern.empty() || preview.extensionFromSound)
        probeShownOnce();
    // The code below takes name i to belong to source i, and uses the same number for
    // soundExtensions.
    std::vector<std::string> names =
        ruledOutputNames(shown, toLocal(preview.outputFolder), preview.sources, preview.extension);
    // The run adds a copy's extension to the ruled name once it has opened the source.
    if (preview.extensionFromSound)
        for (std::size_t i = 0; i < names.size() && i < soundExtensions.size(); ++i)
            names[i] += soundExtensions[i];
    // With 500 tasks and task 350 selected, the rows are 0 to 199 and then 350. A selected task
    // below 200 is already among them, and -1 adds none.
    std::vector<int> rows;
    for (int i = 0; i < static_cast<int>(names.size()) && i < kPreviewRows; ++i)
        rows.push_back(i);
    if (preview.selected >= kPreviewRows && preview.selected < static_cast<int>(names.size()))
        rows.push_back(preview.selected);

    // A name taken by an earlier task or by a file already there gets the suffix the run
    // gives it; with skipping, an existing output skips its task.
    const QString folder = QDir::cleanPath(preview.outputFolder);
    std::set<std::string> taken;
    for (int row : rows) {
        const std::string& start = names[row];
        std::string name = start;
        QString note;
        // A source is never its own existing output: the run converts it under a new name.
        const FileIdentity there = identityOf(start);
        // If the existing file cannot be identified, it counts as a different file and the task is
        // skipped.
        if (shown.skipExisting && exists(start) &&
            !(there.known && there == identityOf(preview.sources[row].path))) {
            // A skipped task writes nothing, so its name does not go into `taken`.
            note = tr("Skipped: it exists");
        } else {
            // Starting at -1 makes the first suffix 0. If `start` exists and its name with 0 is
            // taken by a row above, the loop tries 0, then 1, and ends with counter 1. Each try is
            // built from `start`, so suffixes do not pile up; -1 afterwards means the name was
            // free.
            int counter = -1;
            while (exists(name) || taken.count(name))
                name = suffixedName(start, ++counter);
            // When both causes apply, the file on disk is the one named. If `start` does not
            // exist, only a row above can have taken it.
            if (counter >= 0)
                note = exists(start) ? tr("The name exists: a new name")
                                     : tr("A task above has this name");
            taken.insert(name);
        }
        const QString source = fromLocal(preview.sources[row].path);
        const QString output = QDir::cleanPath(fromLocal(name));
        // The list owns the item; the clear() of the next update deletes it.
        auto* item = new QTreeWidgetItem(previewList);
        item->setText(kSourceColumn, QFileInfo(source).fileName());
        item->setToolTip(kSourceColumn, source);
        // Outputs below the output folder are shown relative to it. The slash matters: with
        // "/music/out", "/music/out/a/b.mp3" becomes "a/b.mp3", while "/music/out2/b.mp3" stays
        // whole.
        item->setText(kOutputColumn, output.startsWith(folder + QLatin1Char('/'))
                                         ? output.mid(folder.size() + 1)
                                         : output);
        item->setToolTip(kOutputColumn, output);
        item->setText(kNoteColumn, note);
        if (row == preview.selected) {
            previewList->setCurrentItem(item);
            previewList->scrollToItem(item);
        }
    }
}

// Only the shown tasks are probed, headers alone, and only once.
void COutputRules::probeShownOnce() {
    if (probed)
        return;
    probed = true;
    // Maps each probe to its task: with task 350 selected out of 500, rows[200] is 350.
    std::vector<std::size_t> rows;
    std::vector<std::string> paths;
    // This must pick the same tasks as updatePreview, or a row would be shown without its tags.
    for (std::size_t i = 0; i < preview.sources.size(); ++i)
        if (i < static_cast<std::size_t>(kPreviewRows) || static_cast<int>(i) == preview.selected) {
            rows.push_back(i);
            paths.push_back(preview.sources[i].path);
        }
    std::vector<ProbeResult> probes = probeAll(paths, defaultJobs());
    // Sized for the whole run so that it can be indexed by task number; tasks that were not probed
    // keep an empty extension.
    soundExtensions.assign(preview.sources.size(), std::string());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // A source that cannot be opened fails in the run and writes nothing; its name here
        // has no extension.
        if (probes[k].code == kProbeOk && probes[k].info.audioStreamIndex >= 0)
            soundExtensions[rows[k]] = copyExtensionFor(probes[k].info.audioCodecId);
        // Stored in the dialog's own task list, where later previews find the tags without another
        // probe.
        preview.sources[rows[k]].tags = std::move(probes[k].tags);
    }
}

bool COutputRules::takeShownRules() {
    const OutputRules shown = shownRules();
    // With the source's name chosen the pattern is empty, so patternError must accept an empty
    // one, or such rules could not be taken.
    if (!patternError(shown.namePattern).empty())
        return false;
    // Set before the file is written, so the rules in force and the saved ones are the same.
    rules = shown;
    if (!settingsFile.isEmpty())
        writeOutputRulesSettings(IniFile(toLocal(settingsFile)), rules);
    return true;
}

// With an unusable pattern the base class is not called and the dialog stays open.
void COutputRules::accept() {
    if (takeShownRules())
        QDialog::accept();
}
