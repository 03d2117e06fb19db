// SPDX-License-Identifier: GPL-3.0-or-later
#include "CAbout.h"

#include "AboutDialogGeometry.h"
#include "ControlIds.h"
#include "DialogLook.h"
#include "FixedSizeWindow.h"
#include "ProgramPages.h"
#include "SkinImage.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace G = AboutDialogGeometry;

// Uses the pages installed with the program; the other constructor does the work and lets a caller
// name different pages.
CAbout::CAbout(PageOpener openPage, QWidget* parent)
    : CAbout(std::move(openPage), helpPagePath(), aboutPagePath(), parent) {}

CAbout::CAbout(PageOpener openPage, const QString& supportPage, const QString& homePage,
               QWidget* parent)
    : QDialog(parent), openPage(std::move(openPage)) {
    setWindowTitle(tr("About"));
    FixedSizeWindow::apply(this, G::clientSize);
    applyDialogLook(this);
    // Creates the two link labels, so it must run before setLink fills them.
    createControls();
    setLink(supportLink, supportPage, tr("Help page"));
    setLink(homeLink, homePage, tr("Licences and credits"));
}

void CAbout::createControls() {
    auto* picture = new QLabel(this);
    picture->setGeometry(G::picture);
    // A missing picture gives a null pixmap, and the area then stays blank.
    picture->setPixmap(skinPixmap(249));

    placeControl(new QLabel(tr("Version %1").arg(QStringLiteral(SORVANTA_VERSION)), this), 1103,
                 G::rectOf(1103));

    (new QLabel(tr("Support:"), this))->setGeometry(G::supportLabel);
    (new QLabel(tr("Credits:"), this))->setGeometry(G::homeLabel);

    supportLink = placeControl(new QLabel(this), 1101, G::rectOf(1101));
    homeLink = placeControl(new QLabel(this), 1102, G::rectOf(1102));
    // Starts from the label's own font, so only the size changes.
    QFont linkFont = supportLink->font();
    linkFont.setPointSize(10);
    supportLink->setFont(linkFont);
    homeLink->setFont(linkFont);

    okButton = placeControl(new QPushButton(tr("OK"), this), 1, G::rectOf(1));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

// A link shows `text`, underlined, with the page's full path as the tooltip. A page that is
// not there is shown as plain text: no link that leads nowhere.
void CAbout::setLink(QLabel* link, const QString& page, const QString& text) {
    const QFileInfo info(page);
    link->setToolTip(info.absoluteFilePath());
    link->setAccessibleName(text);
    // False for a missing page and also for a folder. The label is then disabled and gets no link
    // handler.
    if (!info.isFile()) {
        link->setTextFormat(Qt::PlainText);
        link->setText(text);
        link->setEnabled(false);
        return;
    }
    link->setTextFormat(Qt::RichText);
    // Both values go in with one arg() call, so a percent sign in the text is not read as a
    // marker, and escaping keeps characters such as & from being read as markup. The href is only
    // a placeholder; the handler below ignores it.
    link->setText(
        QStringLiteral("<a href=\"page\" style=\"color: %1; text-decoration: underline\">%2</a>")
            .arg(link->palette().color(QPalette::Link).name(), text.toHtmlEscaped()));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setCursor(Qt::PointingHandCursor);
    // Captured by value because info ends with this call. Each call adds a connection, so setLink
    // must run once per label or a click would open several pages.
    const QString path = info.absoluteFilePath();
    connect(link, &QLabel::linkActivated, this, [this, path] {
        if (openPage)
            openPage(path);
    });
}
