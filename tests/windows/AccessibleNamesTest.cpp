// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in every window and dialog: every control has a name (a combo
// box through its label, since on Linux its name is its current text), a table announces only
// the columns it shows, and a failed task says why.

#include "CCheckListCtrl.h"
#include "CClipDialog.h"
#include "ControlIds.h"
#include "EveryWindow.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::ColumnHeader:
        return true;
    default:
        return false;
    }
}

// What a screen reader announces a control by: the name of the label it is labelled by, for
// a combo box; its own name otherwise.
QString announcedName(QAccessibleInterface* control) {
    if (control->role() == QAccessible::ComboBox) {
        const auto labels = control->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }
    return control->text(QAccessible::Name);
}

void findNameless(QAccessibleInterface* node, const QString& where, QStringList& nameless) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        const QString place = where + "/" + QString::number(child->role(), 16);
        if (isControl(child->role()) && announcedName(child).trimmed().isEmpty()) {
            QString id;
            if (QObject* object = child->object())
                id = object->metaObject()->className() + QStringLiteral(" ") +
                     object->property("controlId").toString();
            nameless.append(place + " " + id);
        }
        // Cells name themselves by their texts.
        if (child->role() != QAccessible::Table)
            findNameless(child, place, nameless);
    }
}

class AccessibleNames : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(windows.open()) << windows.failure.toStdString(); }

    fixture::TempFolder folder;
    EveryWindow windows{folder};
};

TEST_F(AccessibleNames, EveryControlOfEveryWindowHasAName) {
    for (ShownWindow& shown : windows.windows()) {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(shown.widget.get());
        ASSERT_NE(window, nullptr) << shown.name.toStdString();
        QStringList nameless;
        findNameless(window, shown.name, nameless);
        EXPECT_TRUE(nameless.isEmpty()) << nameless.join("\n").toStdString();
    }
}

TEST_F(AccessibleNames, TheTaskTableShowsItsColumnsAndSaysWhyATaskFailed) {
    auto* list = windows.windows().front().widget->findChild<CCheckListCtrl*>();
    ASSERT_NE(list, nullptr);
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(list)->tableInterface();
    ASSERT_NE(table, nullptr);
    int shownColumns = 0;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        shownColumns += list->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(table->columnCount(), shownColumns);
    EXPECT_EQ(table->columnCount(),
              list->horizontalHeader()->count() - list->horizontalHeader()->hiddenSectionCount());
    // Row 1 failed; the reason is part of what its cells say, not only a tooltip.
    for (int c = 0; c < table->columnCount(); ++c) {
        QAccessibleInterface* cell = table->cellAt(1, c);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->text(QAccessible::Description).contains(QStringLiteral("stopped before")))
            << "column " << c;
    }
    EXPECT_TRUE(table->cellAt(0, 0)->text(QAccessible::Description).isEmpty());
}

TEST_F(AccessibleNames, TheClipTimesAreReadWithWhatTheyAre) {
    QWidget* clip = nullptr;
    for (ShownWindow& shown : windows.windows())
        if (qobject_cast<CClipDialog*>(shown.widget.get()))
            clip = shown.widget.get();
    ASSERT_NE(clip, nullptr);
    const struct {
        int id;
        const char* what;
    } times[] = {{CClipDialog::kBeginText, "Start time"},
                 {CClipDialog::kEndText, "End time"},
                 {CClipDialog::kCutText, "Cut time"}};
    for (const auto& t : times) {
        auto* text = controlById<QLabel>(*clip, t.id);
        ASSERT_NE(text, nullptr);
        const QString name = QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name);
        EXPECT_TRUE(name.startsWith(QString::fromLatin1(t.what))) << name.toStdString();
        EXPECT_TRUE(name.contains(text->text())) << name.toStdString();
    }
}

} // namespace
