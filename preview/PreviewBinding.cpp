// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewBinding.h"

#include "PlayerModule.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <mutex>

namespace {

struct Binding {
    std::mutex mutex;
    // Lives on the user-interface thread; the player's thread only posts to it.
    QObject* relay = nullptr;
    QPointer<QObject> window;
    std::function<void()> onFinished;
};

Binding& binding() {
    static Binding instance;
    return instance;
}

// On the user-interface thread: the window bound now, if it is still there.
void deliver() {
    Binding& state = binding();
    std::function<void()> handler;
    {
        std::lock_guard lock(state.mutex);
        if (!state.window)
            return;
        handler = state.onFinished;
    }
    if (handler)
        handler();
}

void playerFinished() {
    QObject* relay = nullptr;
    {
        std::lock_guard lock(binding().mutex);
        relay = binding().relay;
    }
    if (!relay)
        return;
    if (QThread::currentThread() == relay->thread())
        deliver();
    else
        QMetaObject::invokeMethod(relay, deliver, Qt::BlockingQueuedConnection);
}

} // namespace

void PreviewBinding::bind(QObject* window, std::function<void()> onFinished) {
    Binding& state = binding();
    {
        std::lock_guard lock(state.mutex);
        // Never deleted: the player's thread may post to it up to the end of the process.
        if (!state.relay)
            state.relay = new QObject;
        state.window = window;
        state.onFinished = std::move(onFinished);
    }
    PlayerModule::Initialize(playerFinished, nullptr, u"Sorvanta");
}

void PreviewBinding::release(QObject* window) {
    Binding& state = binding();
    std::lock_guard lock(state.mutex);
    if (state.window != window)
        return;
    state.window = nullptr;
    state.onFinished = nullptr;
}

QObject* PreviewBinding::boundWindow() {
    std::lock_guard lock(binding().mutex);
    return binding().window;
}
