/*
 * Decides at scene start which objects are visible and which race type holds. Awake claims the
 * instance, then either sets the central race and shows everything, or hides everything and leaves
 * the rest to EnterEvent. The race type is shared static state, so each branch sets it anew.
 */
#include "backend/EventBundleManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "session/GameManager.h"

namespace {
engine::StaticReset reset([] { EventBundleManager::ins = nullptr; });
}  // namespace

void EventBundleManager::Awake() {
    // A manager that does not get the claim stops here and changes neither the objects nor the
    // race type.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    if (!IsInEvent) {
        // The race type is class-level here, not a setting of each scene's game manager: the
        // main scene plays the main race again after the event scene.
        GameManager::enumRaceType = ENUM_raceType::central;
        ShowAll(true);
        return;
    }
    ShowAll(false);
    StartCoroutine(EnterEvent());
}

void EventBundleManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void EventBundleManager::ShowAll(bool on) {
    // Empty references in the list are skipped.
    for (const engine::Ref<engine::GameObject>& object : AllObjects)
        if (object) object->SetActive(on);
}

engine::Routine EventBundleManager::EnterEvent() {
    if (txtBooster) txtBooster->text = kBoosterText;
    GameManager::enumRaceType = ENUM_raceType::thunder;
    // The first entry has a special role, so the order of `AllObjects` matters: it appears before
    // the delay, while the later ShowAll switches it on again without effect.
    if (!AllObjects.empty() && AllObjects.front()) AllObjects.front()->SetActive(true);
    co_await engine::WaitForSeconds(kShowAllDelaySeconds);
    ShowAll(true);
}

nlohmann::json EventBundleManager::DumpState() const {
    int shown = 0;
    for (const engine::Ref<engine::GameObject>& object : AllObjects)
        if (object && object->activeSelf()) ++shown;
    return {{"IsInEvent", IsInEvent},
            {"raceType", static_cast<int>(GameManager::enumRaceType)},
            {"allObjects", AllObjects.size()},
            {"shown", shown},
            {"txtBooster", txtBooster ? txtBooster->text : ""}};
}
