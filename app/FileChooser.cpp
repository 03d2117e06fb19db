// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
class SystemFileChooser : public FileChooser {
  public:
    std::optional<QStringList> chooseFiles(QWidget* parent, const QString& filter) override {
        QFileDialog dialog(parent);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        // The descriptions carry their own patterns; Qt's copy of them stays hidden.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilter(filter);
        if (!lastFolder.isEmpty())
            dialog.setDirectory(lastFolder);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        lastFolder = dialog.directory().absolutePath();
        return dialog.selectedFiles();
    }

    std::optional<QString> chooseFolder(QWidget*, const QString& title,
                                        const QString& start) override {
        // Without an owner, at the folder in force, so a user changing it starts from it;
        // otherwise at the desktop, or at home where there is no desktop folder, so no
        // missing "Desktop" is offered as the choice.
        QString root = start;
        if (root.isEmpty() || !QFileInfo(root).isDir())
            root = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (!QFileInfo(root).isDir())
            root = QDir::homePath();
        QFileDialog dialog(nullptr, title, root);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList chosen = dialog.selectedFiles();
        return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen.first());
    }

  private:
    QString lastFolder;
};
} // namespace

FileChooser& FileChooser::system() {
    static SystemFileChooser chooser;
    return chooser;
}
