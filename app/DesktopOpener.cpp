// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopOpener.h"

#include "MessageBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>

namespace {
// Hands addresses to the desktop through QDesktopServices and passes its yes or no back, which
// openFolderOrSay turns into a warning for the user when it is no.
class SystemDesktopOpener : public DesktopOpener {
  public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};
} // namespace

DesktopOpener& DesktopOpener::system() {
    static SystemDesktopOpener opener;
    return opener;
}

void openFolderOrSay(const QString& folder, QWidget* window) {
    if (DesktopOpener::current().openLocalPath(folder))
        return;
    // The path is put in after translation, so the translated pattern must keep its %1.
    showMessage(window,
                QCoreApplication::translate("DesktopOpener",
                                            "The folder %1 could not be opened: this desktop has "
                                            "no program set to open folders.")
                    .arg(QDir::toNativeSeparators(folder)),
                MessageIcon::Warning);
}
