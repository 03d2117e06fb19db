// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskCellTexts.h"

#include "OutputProfile.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QStyle>

// Shortens what two columns of an item view show, while the model keeps the full texts. When a
// cell's style option is filled, initStyleOption() sends a format through shortFormatText() and a
// path through elidedPath(), with the width the style leaves for text. elidedPath() gives up as
// little as it can: it tries the whole path, then the home folder as "~", then cuts the folder,
// and touches the file name last.
QString elidedPath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    QString shown = path;
    const QString home = QDir::homePath();
    // The added slash keeps /home/annette from matching a home of /home/ann; the size test leaves
    // out a home that is "/" alone.
    if (home.size() > 1 && path.startsWith(home + QLatin1Char('/')))
        shown = QLatin1Char('~') + path.mid(home.size());
    if (metrics.horizontalAdvance(shown) <= width)
        return shown;
    const qsizetype slash = shown.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return metrics.elidedText(shown, Qt::ElideMiddle, width);
    const QString name = shown.mid(slash); // with its "/"
    const int nameWidth = metrics.horizontalAdvance(name);
    if (nameWidth >= width)
        return metrics.elidedText(name.mid(1), Qt::ElideMiddle, width);
    return metrics.elidedText(shown.left(slash), Qt::ElideRight, width - nameWidth) + name;
}

QString shortFormatText(const QString& selectorText) {
    const std::string extension = extensionFromSelectorText(selectorText.toStdString());
    qsizetype end = selectorText.indexOf(QLatin1Char('-'));
    if (end < 0)
        end = selectorText.indexOf(QLatin1Char('('));
    // With neither sign in the text, end is -1 and left() returns all of it.
    const QString name = selectorText.left(end).trimmed();
    if (extension.empty() || name.isEmpty())
        return selectorText;
    return QStringLiteral("%1 (*%2)").arg(name, QString::fromStdString(extension));
}

TaskCellTexts::TaskCellTexts(int pathColumn, int formatColumn, QObject* parent, int trackColumn)
    : QStyledItemDelegate(parent), pathColumn(pathColumn), formatColumn(formatColumn),
      trackColumn(trackColumn) {}

void TaskCellTexts::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == formatColumn) {
        option->text = shortFormatText(option->text);
    } else if (index.column() == pathColumn) {
        const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
        // The style draws the text inside a margin on either side of its place; a text that
        // fits inside that is never cut again.
        const int margin =
            style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
        // A text place 200 wide with a margin of 3 leaves 200 - 6 - 1 = 193.
        const int width =
            style->subElementRect(QStyle::SE_ItemViewItemText, option, option->widget).width() -
            2 * margin - 1;
        const QString track =
            trackColumn >= 0 ? index.siblingAtColumn(trackColumn).data().toString() : QString();
        if (track.isEmpty()) {
            option->text = elidedPath(option->text, option->fontMetrics, width);
            return;
        }
        const QString after = QStringLiteral(" \u2014 ") + track;
        const int afterWidth = option->fontMetrics.horizontalAdvance(after);
        // At width 200, a label 60 wide stays whole and the path gets 140; one 120 wide is joined
        // to the path and shortened with it as one text.
        option->text =
            afterWidth < width / 2
                ? elidedPath(option->text, option->fontMetrics, width - afterWidth) + after
                : elidedPath(option->text + after, option->fontMetrics, width);
    }
}
