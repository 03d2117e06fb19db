// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The modal "About" box, centred over its owner: the product picture, the version and two links.
// Sorvanta has no web site, so the links lead to pages installed beside the program and say
// what they hold (not their file names): Support to the help page, Credits to the page with the
// version, licences and credits.
class CAbout : public QDialog {
    Q_OBJECT

  public:
    // Opens a local page with the desktop; the main window passes its desktop opener.
    using PageOpener = std::function<void(const QString& path)>;

    explicit CAbout(PageOpener openPage, QWidget* parent = nullptr);
    // The pages the links lead to (normally the ones beside the program).
    CAbout(PageOpener openPage, const QString& supportPage, const QString& homePage,
           QWidget* parent = nullptr);

  private:
    void createControls();
    void setLink(QLabel* link, const QString& page, const QString& text);

    PageOpener openPage;
    QLabel* supportLink = nullptr; // 1101
    QLabel* homeLink = nullptr;    // 1102
    QPushButton* okButton = nullptr;
};
