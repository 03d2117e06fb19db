#include "EngineObject.h"

#include "AVConvert.h"

AVConvert& engineObject() {
    static AVConvert engine;
    return engine;
}
