// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// sorvanta-cli sync SOURCE DEST: the plan, the dry run's listing and the run's lines.

#include "AVConvert.h"
#include "CommandLine.h"

#include <atomic>
#include <csignal>
#include <string>

// How the program's signal handler reaches the run: it sets `interrupted` and the stop flag
// `stopFlag` points at.
struct SyncSignals {
    const volatile std::sig_atomic_t* interrupted;
    std::atomic<std::atomic<bool>*>* stopFlag;
};

// Syncs with the engine's target parameters filled from the command line's settings;
// `extension` is the profile's. Returns the exit status.
int runSync(const CommandLine& line, AVConvert& engine, const std::string& extension,
            const SyncSignals& signals);
