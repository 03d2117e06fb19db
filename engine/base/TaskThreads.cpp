// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskThreads.h"

#include "WorkerThread.h"

#include <exception>

// Starts up to threads - 1 workers, giving up at the first refusal, runs the body here too, and
// joins before rethrowing a worker's exception.
void runOnThreads(int threads, const std::function<void()>& body) {
    WorkerThreads others;
    for (int i = 1; i < threads; ++i)
        if (!others.add([&body](std::stop_token) { body(); }))
            break;
    body();
    others.join();
    if (const std::exception_ptr error = others.firstError())
        std::rethrow_exception(error);
}
