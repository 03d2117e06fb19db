// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMorvaneDlg.h"

#include "AVConvert.h"
#include "ButtonFaces.h"
#include "CCheckListCtrl.h"
#include "CControlButton.h"
#include "CPreviewPanel.h"
#include "CSyncDialog.h"
#include "ControlIds.h"
#include "ConversionSettings.h"
#include "DialogKeys.h"
#include "EncodingSettings.h"
#include "EngineObject.h"
#include "FileAdder.h"
#include "FixedSizeWindow.h"
#include "IniFile.h"
#include "LoudnessSettings.h"
#include "MainWindowGeometry.h"
#include "MessageBox.h"
#include "OutputFolderBox.h"
#include "OutputProfile.h"
#include "OutputRulesSettings.h"
#include "PathTexts.h"
#include "ProgramPages.h"
#include "RunController.h"
#include "SavedDialogChoices.h"
#include "SkinImage.h"
#include "SurfaceDrag.h"
#include "SyncController.h"
#include "SyncSettings.h"
#include "TaskList.h"
#include "TrackSettings.h"
#include "UnseenLabel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

namespace {

namespace Geometry = MainWindowGeometry;

constexpr int kAppIcon = 266;
constexpr int kRemoveButton = 1002;
constexpr int kTaskList = 1114;
constexpr int kProfileSelector = 1105;
constexpr int kOutputFolderBox = 1077;

template <class Widget> Widget* placed(Widget* widget, int id) {
    return placeControl(widget, id, Geometry::rectOf(id));
}

} // namespace

CMorvaneDlg::CMorvaneDlg(const QString& programFolder, QWidget* parent)
    : CMorvaneDlg(placesBeside(programFolder), parent) {}

CMorvaneDlg::CMorvaneDlg(const ProgramPlaces& places, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), places(places),
      helpFilePath(helpPagePath()) {
    FixedSizeWindow::apply(this, Geometry::clientSize, false);
    setAcceptDrops(true);
    new SurfaceDrag(this);
    createControls();
    initialiseWindow();
    connectMessageMap();
}

CMorvaneDlg::~CMorvaneDlg() {
    qApp->removeEventFilter(this);
}

void CMorvaneDlg::createControls() {
    for (const ButtonSkin& skin : kMainButtonSkins)
        placed(new CControlButton(skin.id, this), skin.id);
    // Remove as a command of its own, reachable without a visible button.
    removeButton = placed(new QPushButton(QStringLiteral("&??"), this), kRemoveButton);
    removeButton->setAutoDefault(false);
    removeButton->setAccessibleName(tr("Remove"));
    removeButton->hide();
    tasks = new TaskList(placed(new CCheckListCtrl(kTaskList, this), kTaskList));
    runControl = new RunController(*tasks, this);
    profileBox = placed(new QComboBox(this), kProfileSelector);
    outputBox = new OutputFolderBox(placed(new QComboBox(this), kOutputFolderBox), places, this);
}

CControlButton* CMorvaneDlg::button(int id) const {
    return controlById<CControlButton>(this, id, Qt::FindDirectChildrenOnly);
}

CCheckListCtrl* CMorvaneDlg::taskList() const {
    return tasks->control();
}

QComboBox* CMorvaneDlg::outputFolderBox() const {
    return outputBox->box();
}

CAVConvertDlg& CMorvaneDlg::progressDialog() const {
    return runControl->progressDialog();
}

bool CMorvaneDlg::runInProgress() const {
    return runControl->isRunning();
}

AVConvert& CMorvaneDlg::engine() {
    return engineObject();
}

void CMorvaneDlg::initialiseWindow() {
    setWindowIcon(QIcon(skinPixmap(kAppIcon)));
    setWindowTitle(QStringLiteral("Sorvanta"));
    setUpTooltipsAndCursor();
    for (const OutputProfile& profile : outputProfiles())
        profileBox->addItem(QString::fromUtf8(profile.selectorText.data(),
                                              static_cast<qsizetype>(profile.selectorText.size())));
    profileBox->setCurrentIndex(0);
    skinButtons();
    // The panel makes and skins its own controls, after the command buttons.
    preview = new CPreviewPanel(this);
    showEnabled(button(1102), false);
    outputBox->chooseStartFolder();
    applyStartupDefaults(conversionSettings());
    // No settings file, or one without a section, leaves that section's choices as the
    // defaults. The file is read once for all of them.
    conversionSettings().loudness = LoudnessOptions{};
    conversionSettings().outputRules = OutputRules{};
    conversionSettings().trimSilence = false;
    conversionSettings().hiddenTrack = false;
    if (!places.settingsFile.isEmpty()) {
        const IniFile settingsFile = IniFile(localFileName(places.settingsFile)).snapshot();
        conversionSettings().loudness = readLoudnessSettings(settingsFile);
        conversionSettings().outputRules = readOutputRulesSettings(settingsFile);
        readEncodingSettings(settingsFile, conversionSettings());
        readTrackSettings(settingsFile, conversionSettings());
        // Before the message map: the remembered choices are not the profile's defaults.
        const int position =
            readEncodingChoices(settingsFile, conversionSettings(), savedDialogChoices());
        if (position >= 0)
            profileBox->setCurrentIndex(position);
    }
    // A missing tag's default text in the user's language; a chosen text stays as it is.
    if (conversionSettings().outputRules.missingTag == OutputRules{}.missingTag)
        conversionSettings().outputRules.missingTag = tr("Unknown").toStdString();
    preview->RebindToMainWindow();
    outputBox->updateData(false);
    setUpKeyboardOrder();
}

// Tab walks the controls in the order they appear: the title band, the tool row, the list,
// the preview, the profile, the output folder and the two run commands. The volume icon
// does nothing, so it takes no focus.
void CMorvaneDlg::setUpKeyboardOrder() {
    // clang-format off
    static constexpr int order[] = {
        1098, 1097, 1096,                                   // title band
        1000, 1001, 1092, 1095, 1102, 1115, 1090,           // tool row
        kTaskList,
        CPreviewPanel::kPlayButton, CPreviewPanel::kStopButton,
        CPreviewPanel::kPositionSlider, CPreviewPanel::kVolumeSlider,
        kProfileSelector, kOutputFolderBox, 1076, 1005, 1078, // output row
        1004, 1099};                                        // Convert, Merge
    // clang-format on
    controlById(this, CPreviewPanel::kVolumeIcon, Qt::FindDirectChildrenOnly)
        ->setFocusPolicy(Qt::NoFocus);
    QWidget* previous = nullptr;
    for (const int id : order) {
        QWidget* control = controlById(this, id, Qt::FindDirectChildrenOnly);
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
    tasks->control()->setAccessibleName(tr("Tasks"));
    profileBox->setAccessibleName(tr("Profile"));
    outputBox->box()->setAccessibleName(tr("Output folder"));
    // The skin paints the two captions; screen readers find them here.
    unseenLabel(profileBox, tr("Profile:"));
    unseenLabel(outputBox->box(), tr("Output folder"));
}

void CMorvaneDlg::skinButtons() {
    for (const ButtonSkin& skin : kMainButtonSkins) {
        CControlButton* b = button(skin.id);
        if (skin.shape)
            b->SetShape(skin.shape);
        setFace(b, skin.enabledAtStart ? skin.enabled : skin.disabled);
        b->setEnabled(skin.enabledAtStart);
    }
}

// The message map: every control's notification to its handler.
void CMorvaneDlg::connectMessageMap() {
    connectButtons();
    CCheckListCtrl* list = tasks->control();
    connect(removeButton, &QPushButton::clicked, this, &CMorvaneDlg::removeSelectedTask);
    connect(list, &CCheckListCtrl::listClicked, this, &CMorvaneDlg::listClicked);
    connect(list, &CCheckListCtrl::listRightClicked, this, &CMorvaneDlg::showListMenu);
    connect(tasks, &TaskList::selectionChanged, this,
            [this] { preview->SetTask(tasks->lastSelectedPath()); });
    connect(preview, &CPreviewPanel::loadingTask, list, qOverload<>(&QWidget::setFocus));
    connect(profileBox, &QComboBox::currentIndexChanged, this, &CMorvaneDlg::profileSelected);
    // During a run the progress dialog has the keyboard: its close box, Alt+F4 and Ctrl+Q
    // close the program as they do here.
    connect(runControl, &RunController::closeRequested, this, [this] { close(); });
    connectShortcuts();
    // The hand cursor follows the pointer over every control of the window; Delete is the
    // list's.
    qApp->installEventFilter(this);
}

void CMorvaneDlg::connectShortcuts() {
    const auto key = [this](const QKeySequence& keys, auto handler) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    key(QKeySequence(Qt::ALT | Qt::Key_Space),
        [this] { showSystemMenu(mapToGlobal(QPoint(0, Geometry::titleBand.height()))); });
    key(QKeySequence(Qt::Key_F1), &CMorvaneDlg::openHelp);
    key(QKeySequence(Qt::CTRL | Qt::Key_O), &CMorvaneDlg::addFromFileDialog);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &CMorvaneDlg::addFromFolderDialog);
    key(QKeySequence(Qt::CTRL | Qt::Key_A), [this] { tasks->control()->SetAllChecks(true); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
    key(QKeySequence(Qt::ALT | Qt::Key_F4), [this] { close(); });
}

void CMorvaneDlg::connectButtons() {
    const auto onClick = [this](int id, auto* receiver, auto handler) {
        connect(button(id), &CControlButton::clicked, receiver, handler);
    };
    onClick(1000, this, &CMorvaneDlg::addFromFileDialog);
    // Add also takes a folder, from its menu.
    button(1000)->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button(1000), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showAddMenu(button(1000)->mapToGlobal(pos)); });
    onClick(1001, this, &CMorvaneDlg::clipSelectedTasks);
    onClick(1004, this, &CMorvaneDlg::convert);
    onClick(1005, outputBox, &OutputFolderBox::findTarget);
    onClick(1076, outputBox, &OutputFolderBox::browse);
    onClick(1078, this, &CMorvaneDlg::openOutputRules);
    onClick(1090, this, &CMorvaneDlg::openHelp);
    onClick(1092, this, &CMorvaneDlg::cutSelectedTask);
    onClick(1095, this, &CMorvaneDlg::clearTasks);
    onClick(1096, this, &CMorvaneDlg::closeWindow);
    onClick(1097, this, &CMorvaneDlg::minimizeWindow);
    onClick(1098, this, &CMorvaneDlg::openAboutBox);
    onClick(1099, this, &CMorvaneDlg::merge);
    onClick(1102, this, &CMorvaneDlg::openFileInformation);
    onClick(1115, this, &CMorvaneDlg::openSettingsDialog);
}

bool CMorvaneDlg::eventFilter(QObject* watched, QEvent* event) {
    // Delete in the list removes the selected task; in the folder box it deletes text.
    if (event->type() == QEvent::KeyPress && watched == tasks->control() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeSelectedTask();
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget)))
            updateCursor(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    return QDialog::eventFilter(watched, event);
}

// Enter and Escape leave the window open; only Close ends the program.
void CMorvaneDlg::keyPressEvent(QKeyEvent* event) {
    if (!swallowClosingKey(event))
        QDialog::keyPressEvent(event);
}

void CMorvaneDlg::accept() {}

void CMorvaneDlg::reject() {}

// Closing from the window manager (Alt+F4, the task bar, the session ending) is Close.
// During a run the user is asked first; a yes stops the run, and the window closes once the
// outputs are finalised, which ends the program.
void CMorvaneDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (syncControl) {
        // The sync dialog is open: the window closes once it has closed.
        if (!closeAfterRun &&
            (!syncControl->isRunning() ||
             askQuestion(this, tr("A sync is running. Stop it and close Sorvanta?")))) {
            closeAfterRun = true;
            syncControl->stop();
            syncControl->closeDialog();
        }
        return;
    }
    if (!runControl->isRunning()) {
        closeWindow();
        return;
    }
    if (!closeAfterRun &&
        askQuestion(this, tr("A conversion is running. Stop it and close Sorvanta?"))) {
        closeAfterRun = true;
        runControl->stop();
    }
}

bool CMorvaneDlg::endSession(const std::function<bool()>& mayAsk) {
    if (syncControl && syncControl->isRunning()) {
        if (!closeAfterRun && mayAsk() &&
            !askQuestion(this, tr("A sync is running. Stop it and close Sorvanta?")))
            return false;
        closeAfterRun = true;
        syncControl->stopAndWait();
        return true;
    }
    if (!runControl->isRunning())
        return true;
    if (!closeAfterRun && mayAsk() &&
        !askQuestion(this, tr("A conversion is running. Stop it and close Sorvanta?")))
        return false;
    closeAfterRun = true;
    runControl->stopAndWait();
    return true;
}

void CMorvaneDlg::closeWindow() {
    if (runControl->isRunning())
        return;
    // An add under way ends with the rows it has added.
    adder.reset();
    pendingAdds.clear();
    preview->Close();
    outputBox->updateData(true);
    QDialog::done(QDialog::Accepted);
}

void CMorvaneDlg::minimizeWindow() {
    showMinimized();
}

void CMorvaneDlg::convert() {
    startRun(WorkerKind::Convert);
}

void CMorvaneDlg::merge() {
    startRun(WorkerKind::Merge);
}

void CMorvaneDlg::startRun(WorkerKind kind) {
    outputBox->updateData(true);
    previewStop();
    if (!runControl->takeCheckedRows(kind) || !outputBox->takeForRun(kind == WorkerKind::Merge))
        return;
    runControl->run(kind, outputBox->folder(), profileBox->currentText());
    if (closeAfterRun) {
        closeWindow();
        return;
    }
    if (!filesAfterRun.isEmpty())
        addFiles(std::exchange(filesAfterRun, {}));
}

void CMorvaneDlg::previewStop() {
    preview->Stop();
}

void CMorvaneDlg::previewTasksAdded() {
    preview->TasksAdded();
}

void CMorvaneDlg::previewTasksCleared() {
    preview->TasksCleared();
}
