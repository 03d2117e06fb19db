// SPDX-License-Identifier: GPL-3.0-or-later
#include "CLoudness.h"
#include "CSettings.h"
#include "ConversionSettings.h"
#include "DialogFixture.h"
#include "IniFile.h"
#include "MediaFixture.h"
#include "OutputProfile.h"
#include "SavedDialogChoices.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Ids for controlById. kLoudnessButton is looked up in the settings dialog, the others in the
// loudness dialog. The number 1141 is also used in the settings dialog, for a spin box, so the
// right dialog must be passed along with the id.
enum Id {
    kOk = 1,
    kCancel = 2,
    kLoudnessButton = 1140,
    kReplayGain = 1141,
    kNormalise = 1142,
    kTarget = 1143
};

// Clicks Loudness... in a shown settings dialog and runs `use` on the loudness dialog it
// opens modally; `use` closes it.
void withLoudnessDialog(CSettings& settings, const std::function<void(CLoudness&)>& use) {
    bool seen = false;
    // Queued before the click because the click does not return while the modal dialog is open.
    // The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // The timer can fire before the dialog is up, so this polls while events run. A failed
        // ASSERT leaves only the lambda; seen then stays false and the check after the click
        // reports it.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto* dialog = qobject_cast<CLoudness*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        use(*dialog);
        // A `use` that only looks, as in the copy profile test, leaves the dialog open. Without
        // this the modal loop would not end and the click below would hang.
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::mouseClick(controlById<QPushButton>(settings, kLoudnessButton), Qt::LeftButton);
    EXPECT_TRUE(seen);
}

TEST(LoudnessDialog, OkKeepsTheChoicesAndWritesTheSettingsFile) {
    fixture::TempFolder folder;
    const QString file = QString::fromStdString(folder.file("Path_Registration.ini"));
    ConversionSettings settings;
    SavedDialogChoices saved;
    // The defaults go in before the dialog is built on the record, so both choices start from a
    // known state.
    applyStartupDefaults(settings);
    CSettings dialog(settings, saved);
    dialog.setSettingsFile(file);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    withLoudnessDialog(dialog, [](CLoudness& loudness) {
        // Both off to begin with; the value box serves "Another value" only.
        auto* replayGain = controlById<QComboBox>(loudness, kReplayGain);
        auto* normalise = controlById<QComboBox>(loudness, kNormalise);
        auto* target = controlById<QDoubleSpinBox>(loudness, kTarget);
        EXPECT_EQ(replayGain->currentIndex(), 0);
        EXPECT_EQ(normalise->currentIndex(), 0);
        EXPECT_FALSE(target->isEnabled());
        // Index 2 is ReplayGain over all tasks: it gives replayGain true with AlbumRule::AllTasks
        // and is stored as "album". Index 1 gives gain without an album rule.
        replayGain->setCurrentIndex(2);
        // Index 3 is "Another value", the item that enables the target box. It has to be picked
        // before the value is set.
        normalise->setCurrentIndex(3);
        EXPECT_TRUE(target->isEnabled());
        // A half is exact in binary, so -14.5 can be compared with EXPECT_EQ later, both as a
        // number and as text.
        target->setValue(-14.5);
        QTest::mouseClick(controlById<QPushButton>(loudness, kOk), Qt::LeftButton);
    });
    EXPECT_TRUE(settings.loudness.replayGain);
    EXPECT_EQ(settings.loudness.album, AlbumRule::AllTasks);
    EXPECT_TRUE(settings.loudness.normalise);
    EXPECT_EQ(settings.loudness.targetLufs, -14.5);
    const IniFile ini(file.toStdString());
    EXPECT_EQ(ini.value("Loudness", "ReplayGain"), "album");
    EXPECT_EQ(ini.value("Loudness", "Normalise"), "-14.5");

    // Reopened, it shows the choices in force; Cancel changes nothing.
    withLoudnessDialog(dialog, [](CLoudness& loudness) {
        EXPECT_EQ(controlById<QComboBox>(loudness, kReplayGain)->currentIndex(), 2);
        EXPECT_EQ(controlById<QComboBox>(loudness, kNormalise)->currentIndex(), 3);
        EXPECT_EQ(controlById<QDoubleSpinBox>(loudness, kTarget)->value(), -14.5);
        // Changed before Cancel, so that a dialog writing its choices too early would turn
        // normalise off and be noticed.
        controlById<QComboBox>(loudness, kNormalise)->setCurrentIndex(0);
        QTest::mouseClick(controlById<QPushButton>(loudness, kCancel), Qt::LeftButton);
    });
    EXPECT_TRUE(settings.loudness.normalise);
    EXPECT_EQ(ini.value("Loudness", "Normalise"), "-14.5");
    EXPECT_TRUE(dialog.isVisible());
}

TEST(LoudnessDialog, TheSettingsDialogOfTheCopyProfileOpensItWithNormalisationGreyedOut) {
    ConversionSettings settings;
    SavedDialogChoices saved;
    applyStartupDefaults(settings);
    // selectProfileAt takes a position in the selector, not a profile id, hence the lookup.
    ASSERT_TRUE(selectProfileAt(settings, profileById(kProfileCopy)->selectorPosition));
    CSettings dialog(settings, saved);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    withLoudnessDialog(dialog, [](CLoudness& loudness) {
        EXPECT_FALSE(controlById<QComboBox>(loudness, kNormalise)->isEnabled());
        EXPECT_TRUE(controlById<QComboBox>(loudness, kReplayGain)->isEnabled());
    });
}

TEST(LoudnessDialog, WithTheSoundCopiedNormalisationIsGreyedOutAndKeptAsItWas) {
    LoudnessOptions options;
    options.normalise = true;
    options.targetLufs = -23;
    {
        // The last argument says that the sound is copied. The dialog works on options by
        // reference, and the block ends its life before they are compared.
        CLoudness dialog(options, QString(), true);
        auto* normalise = controlById<QComboBox>(dialog, kNormalise);
        EXPECT_FALSE(normalise->isEnabled());
        EXPECT_FALSE(controlById<QDoubleSpinBox>(dialog, kTarget)->isEnabled());
        EXPECT_FALSE(normalise->toolTip().isEmpty());
        EXPECT_TRUE(controlById<QComboBox>(dialog, kReplayGain)->isEnabled());
        // A real change elsewhere, so OK has something to write while the greyed-out target must
        // stay at -23.
        controlById<QComboBox>(dialog, kReplayGain)->setCurrentIndex(1);
        QTest::mouseClick(controlById<QPushButton>(dialog, kOk), Qt::LeftButton);
    }
    EXPECT_TRUE(options.replayGain);
    EXPECT_TRUE(options.normalise);
    EXPECT_EQ(options.targetLufs, -23);
}

TEST(LoudnessDialog, TheUsualTargetsAreTheirOwnItems) {
    LoudnessOptions options;
    options.normalise = true;
    options.targetLufs = -23;
    {
        CLoudness dialog(options, QString());
        // -23 has its own item at index 2, so it must not open as "Another value" at index 3.
        EXPECT_EQ(controlById<QComboBox>(dialog, kNormalise)->currentIndex(), 2);
        controlById<QComboBox>(dialog, kNormalise)->setCurrentIndex(1);
        controlById<QComboBox>(dialog, kReplayGain)->setCurrentIndex(1);
        QTest::mouseClick(controlById<QPushButton>(dialog, kOk), Qt::LeftButton);
    }
    // Picking index 1 alone sets the target to -16; the value box was not touched.
    EXPECT_EQ(options.targetLufs, -16);
    EXPECT_TRUE(options.replayGain);
    EXPECT_EQ(options.album, AlbumRule::None);
}

} // namespace
