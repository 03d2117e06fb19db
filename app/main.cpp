// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMorvaneApp.h"
#include "ProcessMemory.h"
#include "ProgramOptions.h"
#include "ScreenFit.h"

// Program options that yield an exit status end the run first; otherwise the scale is fitted
// before the application exists.
int main(int argc, char** argv) {
    returnLargeBlocksWhenFreed();
    if (const std::optional<int> status = answerProgramOptions(argc, argv))
        return *status;
    fitScaleToScreen(argc, argv);
    CMorvaneApp app(argc, argv);
    return app.run();
}
