// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineObject.h"

#include "AVConvert.h"

// Constructs the single AVConvert on the first call and returns it afterwards.
AVConvert& engineObject() {
    static AVConvert engine;
    return engine;
}
