/*
 * Tests whether a window, page or tour layer is up, and reopens world input when none is. Start
 * launches a loop that waits kCheckSeconds, asks AllPagesDeactive and, on true, calls ActiveMouse
 * and UnlockUiGame. The test runs on the registered instance, so Awake has to claim ins first;
 * without one, the hub's own answer is used.
 */
#include "ui/TouchController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

engine::StaticReset reset([] { TouchController::ins = nullptr; });

bool AnyChildUp(const engine::GameObject& parent, const engine::GameObject* except = nullptr) {
    for (size_t i = 0; i < parent.childCount(); ++i) {
        const engine::GameObject* child = parent.GetChild(i);
        if (child != except && child->activeInHierarchy()) return true;
    }
    return false;
}

bool Up(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

void TouchController::Awake() {
    engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyComponent);
}

void TouchController::Start() {
    StartCoroutine(CheckTouchActivation());
}

void TouchController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

bool TouchController::AllPagesDeactive() {
    if (ins) return ins->PagesDeactive();
    return !HudEvenetHandler::ins || HudEvenetHandler::ins->IsUiDeactive();
}

bool TouchController::PagesDeactive() const {
    // The exit and update windows stand outside the window parents so that the back key can
    // close them; while one shows, the world stays shut all the same.
    if (const HudEvenetHandler* hub = HudEvenetHandler::ins)
        if (Up(hub->exitWindow) || Up(hub->forceUpdateWindow)) return false;
    // A missing layer ends the walk with true, so the layers after it are not consulted: with no
    // completeWindows, tutorialCanvas is not looked at.
    if (!halfWindows) return true;
    if (AnyChildUp(*halfWindows)) return false;
    if (!completeWindows) return true;
    if (AnyChildUp(*completeWindows)) return false;
    if (!tutorialCanvas) return true;
    if (AnyChildUp(*tutorialCanvas, handObject.get())) return false;
    // Read by its own flag, so the animation counts even under a hidden parent.
    return !(speed2XAnimation && speed2XAnimation->activeSelf());
}

engine::Routine TouchController::CheckTouchActivation() {
    while (true) {
        co_await engine::WaitForSeconds(kCheckSeconds);
        if (!AllPagesDeactive()) continue;
        if (EventHandleManager::ins) EventHandleManager::ins->ActiveMouse();
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->UnlockUiGame();
    }
}
