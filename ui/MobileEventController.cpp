/*
 * Turns the back key into opening or closing the exit window, unless the rescue game, another page
 * or the force-update window is up. Update tests the key first and then BackKeyIgnored, which also
 * refuses when there is no HUD handler, so the pointer Update reads afterwards is set.
 */
#include "ui/MobileEventController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "minigames/rescue/MiniGameManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

// An object that is set but sits under an inactive parent counts as down.
bool Up(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

bool AnyChildUp(const engine::Ref<engine::GameObject>& parent) {
    if (!parent) return false;
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->activeInHierarchy()) return true;
    return false;
}

// The idle hints' page test: a child of any window parent, or the black page, is up.
bool AnyPageUp(const HudEvenetHandler& hub) {
    return AnyChildUp(hub.comlateParent) || AnyChildUp(hub.halfParent) || AnyChildUp(hub.tutorialParent) ||
           Up(hub.blackPage);
}

}  // namespace

bool MobileEventController::BackKeyIgnored() {
    if (MiniGameManager::IsInMiniGame()) return true;
    const HudEvenetHandler* hub = HudEvenetHandler::ins;
    return !hub || AnyPageUp(*hub) || Up(hub->forceUpdateWindow);
}

void MobileEventController::Update() {
    if (!engine::Input::backKeyDown() || BackKeyIgnored()) return;
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (Up(hub->exitWindow)) {
        hub->CloseExitWindow();
    } else {
        hub->OpenExitWindow();
    }
}
