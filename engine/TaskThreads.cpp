// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskThreads.h"

#include <system_error>
#include <thread>
#include <vector>

void runOnThreads(int threads, const std::function<void()>& body) {
    std::vector<std::thread> others;
    others.reserve(threads > 1 ? threads - 1 : 0);
    for (int i = 1; i < threads; ++i) {
        try {
            others.emplace_back(body);
        } catch (const std::system_error&) {
            // A refused start ends the attempts: if 4 threads were wanted and the second start
            // fails, the body runs on 2, the caller included.
            break;
        }
    }
    body();
    for (std::thread& thread : others)
        thread.join();
}
