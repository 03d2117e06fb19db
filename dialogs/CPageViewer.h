// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the pages installed beside the program (help.html, about.html), shown inside the
// program where the desktop has no browser to open it. Links between the pages and to their
// sections are followed in place.

#include <QDialog>
#include <QString>

class QTextBrowser;

class CPageViewer : public QDialog {
    Q_OBJECT

  public:
    explicit CPageViewer(QWidget* parent = nullptr);

    // Shows `path`, a local HTML file, and brings the viewer forward.
    void showPage(const QString& path);
    // The page shown now, as a local path.
    QString page() const;
    QTextBrowser* browser() const { return view; }

  private:
    QTextBrowser* view;
};
