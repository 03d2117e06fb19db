#include "EngineObject.h"

#include "AVConvert.h"

#include <memory>

namespace {
std::unique_ptr<AVConvert>& engineSlot() {
    static std::unique_ptr<AVConvert> engine;
    return engine;
}
} // namespace

AVConvert& engineObject() {
    std::unique_ptr<AVConvert>& engine = engineSlot();
    if (!engine)
        engine = std::make_unique<AVConvert>();
    return *engine;
}

AVConvert* existingEngineObject() {
    return engineSlot().get();
}
