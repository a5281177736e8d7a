#include "ui/EventHandleManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { EventHandleManager::ins = nullptr; });
}  // namespace

void EventHandleManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void EventHandleManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
