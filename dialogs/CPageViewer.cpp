// SPDX-License-Identifier: GPL-3.0-or-later
#include "CPageViewer.h"

#include "DialogLook.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Qt's rich text knows no <header> element: the pages' title band becomes a one-cell table
// of the band's colours, which it draws.
class PageBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

  protected:
    QVariant loadResource(int type, const QUrl& name) override {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource)
            return resource;
        QString html = resource.typeId() == QMetaType::QByteArray
                           ? QString::fromUtf8(resource.toByteArray())
                           : resource.toString();
        html.replace(QStringLiteral("<header>"),
                     QStringLiteral("<table width=\"100%\" cellpadding=\"12\" cellspacing=\"0\" "
                                    "bgcolor=\"#22583c\" style=\"border: none\"><tr>"
                                    "<td bgcolor=\"#22583c\" style=\"border: none; "
                                    "color: #ffffff\">"));
        html.replace(QStringLiteral("</header>"), QStringLiteral("</td></tr></table>"));
        return html;
    }
};

} // namespace

CPageViewer::CPageViewer(QWidget* parent) : QDialog(parent), view(new PageBrowser(this)) {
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
    connect(view, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(view->documentTitle().isEmpty() ? tr("Sorvanta Help")
                                                       : view->documentTitle());
    });
}

void CPageViewer::showPage(const QString& path) {
    // Opened from a modal box (About's links) it is modal itself, or that box would keep it
    // from being read until the box closes; from the window it is a window of its own.
    const QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != wanted) {
        hide();
        setWindowModality(wanted);
    }
    view->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    activateWindow();
}

QString CPageViewer::page() const {
    return view->source().toLocalFile();
}
