// SPDX-License-Identifier: GPL-3.0-or-later
#include "CPageViewer.h"

#include "DialogLook.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

CPageViewer::CPageViewer(QWidget* parent) : QDialog(parent), view(new QTextBrowser(this)) {
    setWindowTitle(tr("Sorvanta Help"));
    applyDialogLook(this);
    resize(720, 640);
    view->setOpenLinks(true);
    // Web addresses go to the desktop, which may open them where it cannot open a file.
    view->setOpenExternalLinks(true);
    view->setAccessibleName(tr("Page"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view);
    layout->addWidget(buttons);
    connect(view, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(view->documentTitle().isEmpty() ? tr("Sorvanta Help")
                                                                    : view->documentTitle()); });
}

void CPageViewer::showPage(const QString& path) {
    view->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    activateWindow();
}

QString CPageViewer::page() const {
    return view->source().toLocalFile();
}
