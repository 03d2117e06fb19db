// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <memory>

namespace {

// Finds the player library at run time and forwards each PlayerModule call to it through a table
// of function pointers. The first call that needs the table goes through functions(), which runs
// load() once; bind() then fills the table completely or leaves it null. Each wrapper tests its
// own pointer, so without a library it does nothing, or gives its fallback answer. The table lives
// in one process-wide Binding without a lock, which is why calls must stay on one thread.
struct Functions {
    // decltype does not evaluate its operand, so these lines take only the signatures from the API
    // header and need no linking against the library.
    decltype(&PlayerModule_Initialize) initialize = nullptr;
    decltype(&PlayerModule_SetFileName) setFileName = nullptr;
    decltype(&PlayerModule_Open) open = nullptr;
    decltype(&PlayerModule_GetMideaType) getMideaType = nullptr;
    decltype(&PlayerModule_GetFrameSize) getFrameSize = nullptr;
    decltype(&PlayerModule_Start) start = nullptr;
    decltype(&PlayerModule_Pause) pause = nullptr;
    decltype(&PlayerModule_Stop) stop = nullptr;
    decltype(&PlayerModule_GetPos) getPos = nullptr;
    decltype(&PlayerModule_SetPos) setPos = nullptr;
    decltype(&PlayerModule_GetDuration) getDuration = nullptr;
    decltype(&PlayerModule_GetFrame) getFrame = nullptr;
    decltype(&PlayerModule_SetVolume) setVolume = nullptr;
    decltype(&PlayerModule_GetVolume) getVolume = nullptr;
    decltype(&PlayerModule_Close) close = nullptr;
};

// The process's one binding. A library once loaded is never unloaded: its threads may run.
struct Binding {
    // Set by every bind, failed ones included, so a missing library is not searched for again at
    // each call.
    bool tried = false;
    Functions functions;
    // Destroying a QLibrary does not unload its library, so replacing this object in a later bind
    // leaves the earlier code in memory.
    std::unique_ptr<QLibrary> library;
};

// Built at the first call, so it does not depend on the order in which other files' statics are
// set up.
Binding& binding() {
    static Binding instance;
    return instance;
}

// The cast takes the signature on trust: only the name is looked up, so the library must match the
// declarations in the API header.
template <typename Function> bool resolve(QLibrary& library, const char* name, Function& into) {
    into = reinterpret_cast<Function>(library.resolve(name));
    return into != nullptr;
}

// All 15 functions or none.
bool bind(const QString& fileName) {
    Binding& state = binding();
    state.tried = true;
    // Cleared before anything can fail, so a failed bind also drops the functions of a library
    // bound earlier.
    state.functions = {};
    auto library = std::make_unique<QLibrary>(fileName);
    if (!library->load())
        return false;
    // Collected apart from the live table: a library with 14 of the 15 names fails here and none
    // of its functions can be called.
    Functions found;
    const bool complete = resolve(*library, "PlayerModule_Initialize", found.initialize) &&
                          resolve(*library, "PlayerModule_SetFileName", found.setFileName) &&
                          resolve(*library, "PlayerModule_Open", found.open) &&
                          resolve(*library, "PlayerModule_GetMideaType", found.getMideaType) &&
                          resolve(*library, "PlayerModule_GetFrameSize", found.getFrameSize) &&
                          resolve(*library, "PlayerModule_Start", found.start) &&
                          resolve(*library, "PlayerModule_Pause", found.pause) &&
                          resolve(*library, "PlayerModule_Stop", found.stop) &&
                          resolve(*library, "PlayerModule_GetPos", found.getPos) &&
                          resolve(*library, "PlayerModule_SetPos", found.setPos) &&
                          resolve(*library, "PlayerModule_GetDuration", found.getDuration) &&
                          resolve(*library, "PlayerModule_GetFrame", found.getFrame) &&
                          resolve(*library, "PlayerModule_SetVolume", found.setVolume) &&
                          resolve(*library, "PlayerModule_GetVolume", found.getVolume) &&
                          resolve(*library, "PlayerModule_Close", found.close);
    if (!complete)
        return false;
    state.functions = found;
    state.library = std::move(library);
    return true;
}

const Functions& functions() {
    // load() reaches the state through binding() and not through this function, so the first call
    // does not recurse.
    if (!binding().tried)
        PlayerModule::load();
    return binding().functions;
}

} // namespace

bool PlayerModule::load() {
    // applicationDirPath needs the application object; without one only the normal search is
    // tried.
    if (QCoreApplication::instance()) {
        const QString besideProgram =
            QDir(QCoreApplication::applicationDirPath()).filePath("libPlayerModule.so");
        if (bind(besideProgram))
            return true;
    }
    // Reached also when the library beside the program loads but lacks a function. QLibrary adds
    // the platform's prefix and suffix to the bare name.
    return bind("PlayerModule");
}

bool PlayerModule::load(const QString& libraryPath) {
    return bind(libraryPath);
}

// Asking may itself load the library. One pointer is enough to test, since bind sets all or none.
bool PlayerModule::isLoaded() {
    return functions().open != nullptr;
}

void PlayerModule::Initialize(FinishedCallback finished, ValueCallback value,
                              const char16_t* text) {
    if (const auto call = functions().initialize)
        call(finished, value, text);
}

// Open takes no argument, so the name has to be given here first.
void PlayerModule::SetFileName(const char16_t* fileName) {
    if (const auto call = functions().setFileName)
        call(fileName);
}

int PlayerModule::Open() {
    const auto call = functions().open;
    // The same -1 that PreviewTransport::open takes as failure, so a missing library looks like a
    // file that did not open.
    return call ? call() : -1;
}

void PlayerModule::GetMideaType(int* hasPicture, int* hasSound) {
    // Returning the call skips the zeroing below, which is only for the case without a library.
    if (const auto call = functions().getMideaType)
        return call(hasPicture, hasSound);
    if (hasPicture)
        *hasPicture = 0;
    if (hasSound)
        *hasSound = 0;
}

void PlayerModule::GetFrameSize(int* width, int* height) {
    if (const auto call = functions().getFrameSize)
        return call(width, height);
    // A size of 0 x 0 keeps CPreviewPanel::Load from making a picture buffer.
    if (width)
        *width = 0;
    if (height)
        *height = 0;
}

void PlayerModule::Start() {
    if (const auto call = functions().start)
        call();
}

void PlayerModule::Pause() {
    if (const auto call = functions().pause)
        call();
}

void PlayerModule::Stop() {
    if (const auto call = functions().stop)
        call();
}

void PlayerModule::GetPos(float* position) {
    if (const auto call = functions().getPos)
        return call(position);
    // Position 0 also means that PreviewTransport::atEnd answers false.
    if (position)
        *position = 0;
}

void PlayerModule::SetPos(float position) {
    if (const auto call = functions().setPos)
        call(position);
}

void PlayerModule::GetDuration(double* seconds) {
    if (const auto call = functions().getDuration)
        return call(seconds);
    if (seconds)
        *seconds = 0;
}

// The caller provides room for width x height x 3 bytes. Without a library the buffer keeps its
// old contents.
void PlayerModule::GetFrame(unsigned char* buffer, int width, int height) {
    if (const auto call = functions().getFrame)
        call(buffer, width, height);
}

// Passes the value on unchecked; CPreviewPanel::SetVolume does the limiting to 65535.
void PlayerModule::SetVolume(int volume) {
    if (const auto call = functions().setVolume)
        call(volume);
}

void PlayerModule::GetVolume(int* volume) {
    if (const auto call = functions().getVolume)
        return call(volume);
    if (volume)
        *volume = 0;
}

// The table stays bound, so a later Open needs no new load.
void PlayerModule::Close() {
    if (const auto call = functions().close)
        call();
}
