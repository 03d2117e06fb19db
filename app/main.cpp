// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMorvaneApp.h"

int main(int argc, char** argv) {
    CMorvaneApp app(argc, argv);
    return app.run();
}
