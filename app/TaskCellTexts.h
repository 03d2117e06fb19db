// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the task list shows two of its cells: a path keeps its file name whole and gives up
// its folder first; an output format shows its short name. The rows keep the full texts
// (the cells' tooltips show them).

#include <QStyledItemDelegate>

class QFontMetrics;

// `path` as it fits in `width`: whole when it fits, else the home folder as "~", then the
// folder cut at its end ("~/Music/Live…/song one.wav"); a file name too wide for the width
// alone is cut in its middle.
QString elidedPath(const QString& path, const QFontMetrics& metrics, int width);

// "MP3 (*.mp3)" for "MP3-MPEG Layer-3 Audio(*.mp3)": the name before its first "-" (or "(")
// and the pattern; the text itself when it names no extension.
QString shortFormatText(const QString& selectorText);

class TaskCellTexts : public QStyledItemDelegate {
    Q_OBJECT

  public:
    // A row with a text in `trackColumn` (a cue sheet's track) shows it after its path, whole.
    TaskCellTexts(int pathColumn, int formatColumn, QObject* parent = nullptr,
                  int trackColumn = -1);

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    int pathColumn;
    int formatColumn;
    int trackColumn;
};
