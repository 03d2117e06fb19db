// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnseenLabel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// Makes a hidden label as a sibling and buddy of the control, and names an editable combo box's
// line edit likewise.
QLabel* unseenLabel(QWidget* control, const QString& text) {
    auto* label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    label->hide();
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(text);
    return label;
}
