// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMorvaneDlg.h"

#include "ButtonFaces.h"
#include "CCheckListCtrl.h"
#include "CControlButton.h"
#include "CPreviewPanel.h"
#include "ControlIds.h"
#include "ConversionSettings.h"
#include "DialogKeys.h"
#include "EngineObject.h"
#include "MainWindowGeometry.h"
#include "OutputProfile.h"
#include "ProgramPages.h"
#include "SkinImage.h"
#include "SurfaceDrag.h"
#include "TaskList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

namespace {

namespace Geometry = MainWindowGeometry;

constexpr int kProgressTimerMs = 300;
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
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), helpFilePath(helpPagePath()),
      places(places), progress(this) {
    setFixedSize(Geometry::clientSize);
    setAcceptDrops(true);
    new SurfaceDrag(this);
    progressTimer.setInterval(kProgressTimerMs);
    workerWatch.setInterval(20);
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
    removeButton->hide();
    tasks = new TaskList(placed(new CCheckListCtrl(kTaskList, this), kTaskList));
    profileBox = placed(new QComboBox(this), kProfileSelector);
    folderBox = placed(new QComboBox(this), kOutputFolderBox);
    folderBox->setEditable(true);
    // Typed folders are used by the next run, not added to the list; Browse adds.
    folderBox->setInsertPolicy(QComboBox::NoInsert);
}

CControlButton* CMorvaneDlg::button(int id) const {
    return controlById<CControlButton>(this, id, Qt::FindDirectChildrenOnly);
}

AVConvert& CMorvaneDlg::engine() {
    return engineObject();
}

void CMorvaneDlg::initialiseWindow() {
    setWindowIcon(QIcon(skinPixmap(kAppIcon)));
    setWindowTitle(QStringLiteral("Sorvanta"));
    setUpTooltipsAndCursor();
    currentTaskRow = 0;
    for (const OutputProfile& profile : outputProfiles())
        profileBox->addItem(QString::fromUtf8(profile.selectorText.data(),
                                              static_cast<qsizetype>(profile.selectorText.size())));
    profileBox->setCurrentIndex(0);
    skinButtons();
    // The panel makes and skins its own controls, after the command buttons.
    preview = new CPreviewPanel(this);
    showEnabled(button(1102), false);
    chooseStartFolder();
    applyStartupDefaults(conversionSettings());
    folderBox->setToolTip(outputFolder);
    clipSkinsApplied = false;
    preview->RebindToMainWindow();
    shutdownRequested = false;
    updateData(false);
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
    const auto onClick = [this](int id, void (CMorvaneDlg::*handler)()) {
        connect(button(id), &CControlButton::clicked, this, handler);
    };
    onClick(1000, &CMorvaneDlg::addFromFileDialog);
    onClick(1001, &CMorvaneDlg::clipSelectedTasks);
    onClick(1004, &CMorvaneDlg::convert);
    onClick(1005, &CMorvaneDlg::findTarget);
    onClick(1076, &CMorvaneDlg::browseOutputFolder);
    onClick(1090, &CMorvaneDlg::openHelp);
    onClick(1092, &CMorvaneDlg::cutSelectedTask);
    onClick(1095, &CMorvaneDlg::clearTasks);
    onClick(1096, &CMorvaneDlg::closeWindow);
    onClick(1097, &CMorvaneDlg::minimizeWindow);
    onClick(1098, &CMorvaneDlg::openAboutBox);
    onClick(1099, &CMorvaneDlg::merge);
    onClick(1102, &CMorvaneDlg::openFileInformation);
    onClick(1115, &CMorvaneDlg::openSettingsDialog);
    connect(removeButton, &QPushButton::clicked, this, &CMorvaneDlg::removeSelectedTask);
    connect(tasks->control(), &CCheckListCtrl::listClicked, this, &CMorvaneDlg::listClicked);
    connect(tasks->control(), &CCheckListCtrl::listRightClicked, this, &CMorvaneDlg::showListMenu);
    connect(tasks, &TaskList::selectionChanged, this,
            [this] { preview->SetTask(tasks->lastSelectedPath()); });
    connect(preview, &CPreviewPanel::loadingTask, tasks->control(),
            qOverload<>(&QWidget::setFocus));
    connect(profileBox, &QComboBox::currentIndexChanged, this, &CMorvaneDlg::profileSelected);
    // A long folder shows its end in the box; the whole of it rests in the tooltip.
    connect(folderBox, &QComboBox::currentTextChanged, folderBox, &QWidget::setToolTip);
    connect(&progressTimer, &QTimer::timeout, this, &CMorvaneDlg::progressTick);
    connect(&workerWatch, &QTimer::timeout, this, &CMorvaneDlg::watchWorker);
    connect(&progress, &CAVConvertDlg::stopPressed, this, &CMorvaneDlg::stopRun);
    connect(&progress, &CAVConvertDlg::shutdownToggled, this,
            [this](bool checked) { shutdownRequested = checked; });
    auto* systemMenuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(systemMenuKey, &QShortcut::activated, this,
            [this] { showSystemMenu(mapToGlobal(QPoint(0, Geometry::titleBand.height()))); });
    // Delete removes the selected task from wherever the focus is in the window.
    qApp->installEventFilter(this);
}

void CMorvaneDlg::updateData(bool saveAndValidate) {
    if (saveAndValidate)
        outputFolderText = folderBox->currentText();
    else
        folderBox->setEditText(outputFolderText);
}

bool CMorvaneDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget)))
            updateCursor(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget))) {
            removeSelectedTask();
            return true;
        }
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

void CMorvaneDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void CMorvaneDlg::closeWindow() {
    if (running)
        return;
    progressTimer.stop();
    preview->Close();
    updateData(true);
    QDialog::done(QDialog::Accepted);
}

void CMorvaneDlg::minimizeWindow() {
    showMinimized();
}

void CMorvaneDlg::previewStop() {
    preview->Stop();
}

void CMorvaneDlg::previewTasksAdded() {
    preview->TasksAdded();
}

CCheckListCtrl* CMorvaneDlg::taskList() const {
    return tasks->control();
}
