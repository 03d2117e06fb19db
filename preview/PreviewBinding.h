// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's finished callback, bound to whichever window previews now: the main window's
// panel, or the clip dialog while it is open. The player calls it on its own thread; the call
// waits until the user-interface thread has run the bound window's handler, the synchronous
// hand-off the player expects. The handler is looked up when the event is handled, so a
// window that has let go of the player since is never called.

#include <QObject>

#include <functional>

class PreviewBinding {
  public:
    // Binds the player (PlayerModule::Initialize) to `window`; `onFinished` runs on the
    // user-interface thread for each finished event until another window binds.
    static void bind(QObject* window, std::function<void()> onFinished);
    // Lets go of the player if `window` holds it; later events reach no one.
    static void release(QObject* window);
    static QObject* boundWindow();

    PreviewBinding() = delete;
};
