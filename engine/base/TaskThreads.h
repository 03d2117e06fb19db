// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs one body on `threads` threads at once (the calling thread among them) and returns
// when every one has returned. Without the threads the system will not give, it runs on
// fewer. A body that throws ends its own thread only; once every one has returned, the
// first such exception is thrown on here, as the calling thread's own would be.

#include <functional>

void runOnThreads(int threads, const std::function<void()>& body);
