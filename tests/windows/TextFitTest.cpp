// SPDX-License-Identifier: GPL-3.0-or-later
// In each language, every text of every window and dialog fits its box: labels, buttons,
// check boxes, list items, column headers and the summary's lines, none cut or scrolled.

#include "CControlButton.h"
#include "ControlIds.h"
#include "ConversionSettings.h"
#include "EveryWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTranslator>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tells widgets apart in a failure message by class and control id; a widget without the property
// gives an empty id.
QString named(const QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()) + " " +
           w->property("controlId").toString();
}

// Compares, in pixels, the width each text needs with the width its widget has, and appends a line
// to `cut` for each one that is too narrow. The first type that matches decides how a widget is
// measured; a tree's header is a widget of its own and comes up separately.
void findCut(QWidget* window, QStringList& cut) {
    const auto report = [&](const QWidget* w, const QString& text, int needs, int has) {
        cut.append(
            QStringLiteral("%1 \"%2\": needs %3, has %4").arg(named(w), text).arg(needs).arg(has));
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The dialogs are children of the main window, so its search finds their widgets too; each
        // is left to the pass over its own window. Widgets on hidden pages are not measured.
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            // A wrapped label goes on in the next line instead of being cut, and for rich text the
            // plain width would count the tags as well.
            if (!label->wordWrap() && !text.isEmpty() && Qt::mightBeRichText(text) == false) {
                const int needs = label->fontMetrics().horizontalAdvance(text);
                if (needs > label->contentsRect().width())
                    report(label, text, needs, label->contentsRect().width());
            }
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // The size hint covers the text and the style's padding around it. A button without
            // text has nothing to cut.
            if (!button->text().isEmpty() && button->sizeHint().width() > button->width())
                report(button, button->text(), button->sizeHint().width(), button->width());
        } else if (auto* command = qobject_cast<CControlButton*>(w);
                   command && !command->text().isEmpty()) {
            // This button draws its caption in its own font and rectangle, so those are measured,
            // not the whole widget.
            const int needs =
                QFontMetrics(command->captionFont()).horizontalAdvance(command->text());
            if (needs > command->captionRect().width())
                report(command, command->text(), needs, command->captionRect().width());
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            if (box->sizeHint().width() > box->width())
                report(box, box->text(), box->sizeHint().width(), box->width());
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            // The style is asked for the part that shows the text, without the arrow. initFrom()
            // fills in only what all widgets share, so whether the box is editable is set by hand.
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = list->isEditable();
            const int has = list->style()
                                ->subControlRect(QStyle::CC_ComboBox, &option,
                                                 QStyle::SC_ComboBoxEditField, list)
                                .width();
            // The open list is as wide as its widest item; the chosen one shows in the box.
            // Paths are cut in their middle on purpose.
            const QString text = list->currentText();
            const int needs = list->fontMetrics().horizontalAdvance(text);
            if (!text.contains(QLatin1Char('/')) && needs > has)
                report(list, text, needs, has);
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (header->orientation() != Qt::Horizontal)
                continue;
            for (int s = 0; s < header->count(); ++s) {
                // A column of width 0 is hidden on purpose, and its title would otherwise be
                // reported.
                if (header->isSectionHidden(s) || header->sectionSize(s) == 0)
                    continue;
                // The margin counts on both sides: a title of 60 pixels with a margin of 4 needs
                // 68, and a section of 67 is reported.
                const int needs = header->fontMetrics().horizontalAdvance(
                                      header->model()->headerData(s, Qt::Horizontal).toString()) +
                                  2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin);
                if (needs > header->sectionSize(s))
                    report(header, header->model()->headerData(s, Qt::Horizontal).toString(), needs,
                           header->sectionSize(s));
            }
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            // Names are cut in their middle on purpose; the notes after them fit.
            for (int r = 0; r < tree->topLevelItemCount(); ++r)
                for (int c = 2; c < tree->columnCount(); ++c) {
                    // Only top-level rows are read, and only from the third column on, as c starts
                    // at 2.
                    const QString text = tree->topLevelItem(r)->text(c);
                    if (text.contains(QLatin1Char('/')))
                        continue;
                    // Eight pixels are added for the space around the text in its cell: a text of
                    // 100 needs a column of 108.
                    const int needs = tree->fontMetrics().horizontalAdvance(text) + 8;
                    if (needs > tree->columnWidth(c))
                        report(tree, text, needs, tree->columnWidth(c));
                }
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) {
            // The bar's maximum is 0 when the longest line fits; above that it is the number of
            // pixels that stick out, which is why the report gives it against 0.
            if (lines->horizontalScrollBar()->maximum() > 0)
                report(lines, lines->toPlainText(), lines->horizontalScrollBar()->maximum(), 0);
        }
    }
}

// Runs each test once per language. The translators go in before a test makes its windows, because
// texts are translated when they are fetched.
class TextFit : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const QString language = QString::fromLatin1(GetParam());
        QLocale::setDefault(QLocale(language));
        // The texts in the source are English already and need no catalogue.
        if (language != QLatin1String("en")) {
            for (const auto& [name, folder] :
                 {std::pair{QStringLiteral("qt"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
                  std::pair{QStringLiteral("sorvanta"),
                            QCoreApplication::applicationDirPath() + "/translations"}}) {
                auto translator = std::make_unique<QTranslator>();
                // A failure here ends SetUp and googletest skips the test body, so a missing
                // catalogue is not taken for English texts that fit. TearDown still runs.
                ASSERT_TRUE(translator->load(name + "_" + language, folder))
                    << (name + "_" + language).toStdString();
                // Qt does not take ownership, hence the list that keeps the translators alive;
                // moving the unique_ptr leaves the object where it is. The one installed last is
                // asked first, so the program's texts come before Qt's.
                QCoreApplication::installTranslator(translator.get());
                translators.push_back(std::move(translator));
            }
        }
    }
    void TearDown() override {
        for (auto& translator : translators)
            QCoreApplication::removeTranslator(translator.get());
        // Puts the C locale in place, not the one found before, so no language carries over into
        // the next test.
        QLocale::setDefault(QLocale::c());
    }
    std::vector<std::unique_ptr<QTranslator>> translators;
};

TEST_P(TextFit, EveryTextOfEveryWindowFitsItsBox) {
    fixture::TempFolder folder;
    EveryWindow windows(folder);
    ASSERT_TRUE(windows.open()) << windows.failure.toStdString();
    for (ShownWindow& shown : windows.windows()) {
        QStringList cut;
        findCut(shown.widget.get(), cut);
        // EXPECT, not ASSERT, so one window with cut texts does not keep the others from being
        // checked.
        EXPECT_TRUE(cut.isEmpty())
            << shown.name.toStdString() << ":\n  " << cut.join("\n  ").toStdString();
    }
}

} // namespace

namespace {

// Texts the window makes from plain values speak the language too: a channel layout's name,
// and what a missing tag becomes while the user has chosen no text of their own.
TEST_P(TextFit, MadeTextsSpeakTheLanguage) {
    fixture::TempFolder folder;
    EveryWindow windows(folder);
    ASSERT_TRUE(windows.open()) << windows.failure.toStdString();
    // Both checks below compare a bool with this one: in English the text must be exactly the
    // given one, in German or French it must be a different one. What the translation says is not
    // checked.
    const bool english = QString::fromLatin1(GetParam()) == QLatin1String("en");
    for (ShownWindow& shown : windows.windows()) {
        if (shown.name != QLatin1String("file information dialog"))
            continue;
        const QString channel = controlById<QLineEdit>(*shown.widget, 1124)->text();
        EXPECT_EQ(channel == QLatin1String("2 Channel stereo"), english) << channel.toStdString();
    }
    // Read only after open(), once the windows have been made in the language under test.
    const std::string missing = conversionSettings().outputRules.missingTag;
    EXPECT_EQ(missing == "Unknown", english) << missing;
}

} // namespace

// The code becomes the end of the test's name, as in
// Languages/TextFit.MadeTextsSpeakTheLanguage/de. googletest takes only letters, digits and
// underscores there, so a code such as pt-BR would need changing first.
INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values("en", "de", "fr"),
                         [](const auto& info) { return std::string(info.param); });
