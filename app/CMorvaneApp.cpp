// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMorvaneApp.h"

#include "CMorvaneDlg.h"
#include "ProgramFolder.h"
#include "ProgramLook.h"
#include "SingleInstance.h"
#include "SkinImage.h"
#include "StartFiles.h"
#include "Translations.h"

#include <QScreen>
#include <QSessionManager>

extern "C" {
#include <libavutil/log.h>
}

CMorvaneApp::CMorvaneApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Sorvanta"));
    setApplicationDisplayName(QStringLiteral("Sorvanta"));
    setDesktopFileName(QStringLiteral("org.sorvanta.sorvanta"));
    setWindowIcon(QIcon(skinPixmap(266)));
    installTranslations(*this);
    applyProgramLook(*this);
    // The program reports through its own messages; FFmpeg's diagnostics would only
    // clutter a terminal it was started from.
    av_log_set_level(AV_LOG_QUIET);
}

int CMorvaneApp::run() {
    // A window of this session is open already: it takes the files and comes forward. A
    // program without a screen (the offscreen platform of tests and checks) has no session.
    const QStringList files = filesFromArguments(arguments());
    SingleInstance instance(SingleInstance::sessionServerName());
    const bool onScreen =
        platformName() != QLatin1String("offscreen") && platformName() != QLatin1String("minimal");
    if (onScreen && (instance.handOver(files) || (!instance.listen() && instance.handOver(files))))
        return 0;
    CMorvaneDlg window(programPlaces());
    connect(&instance, &SingleInstance::filesHandedOver, &window,
            &CMorvaneDlg::takeHandedOverFiles);
    // Centred on the screen it opens on.
    if (const QScreen* screen = primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    addFilesAtStart(window, files);
    // The window is the program's only top-level window, shown as an ordinary one (a modal
    // one would ask the desktop to treat it as a dialog); its Close ends the program.
    connect(&window, &QDialog::finished, this, &QCoreApplication::quit);
    // The session ending acts as Close: a run is stopped (after asking, where the session
    // manager allows it) and its outputs finalised; a user who keeps the run cancels it.
    connect(this, &QGuiApplication::commitDataRequest, &window,
            [&window](QSessionManager& manager) {
                bool asked = false;
                const bool ends = window.endSession([&] {
                    asked = true;
                    return manager.allowsInteraction();
                });
                if (asked)
                    manager.release();
                if (!ends)
                    manager.cancel();
            });
    window.show();
    exec();
    return 0;
}
