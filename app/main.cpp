// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMorvaneApp.h"
#include "ProcessMemory.h"
#include "ProgramOptions.h"

// Program options come first: when they yield a status, the program ends before any application
// object exists.
int main(int argc, char** argv) {
    returnLargeBlocksWhenFreed();
    if (const std::optional<int> status = answerProgramOptions(argc, argv))
        return *status;
    CMorvaneApp app(argc, argv);
    return app.run();
}
