/*
 * Holds the single flag that lets world touches through and can reopen it after a delay.
 */
#include "ui/EventHandleManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { EventHandleManager::ins = nullptr; });
}  // namespace

void EventHandleManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    activeMouse = true;
}

void EventHandleManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::Routine EventHandleManager::ActiveByDelay(float delayTime) {
    co_await engine::WaitForSeconds(delayTime);
    // Without a hub to ask, no page counts as open and the gate opens.
    if (!HudEvenetHandler::ins || HudEvenetHandler::ins->IsUiDeactive()) activeMouse = true;
}
