#include "CMorvaneApp.h"

#include "CMorvaneDlg.h"
#include "ProgramFolder.h"
#include "ProgramLook.h"
#include "SkinImage.h"
#include "StartFiles.h"

#include <QScreen>

extern "C" {
#include <libavutil/log.h>
}

CMorvaneApp::CMorvaneApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Sorvanta"));
    setApplicationDisplayName(QStringLiteral("Sorvanta"));
    setDesktopFileName(QStringLiteral("sorvanta"));
    setWindowIcon(QIcon(skinPixmap(266)));
    applyProgramLook(*this);
    // The program reports through its own messages; FFmpeg's diagnostics would only
    // clutter a terminal it was started from.
    av_log_set_level(AV_LOG_QUIET);
}

int CMorvaneApp::run() {
    CMorvaneDlg window(programFolder());
    // Centred on the screen it opens on.
    if (const QScreen* screen = primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    addFilesAtStart(window, filesFromArguments(arguments()));
    window.exec();
    return 0;
}
