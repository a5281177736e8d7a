/*
 * Times how long the blocker has been active and deactivates it from Update.
 */
#include "ui/BlockerManager.h"

#include "engine/core/Time.h"
#include "ui/CongratulatonManeger.h"

namespace {

// A missing object counts as not up.
bool Up(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

void BlockerManager::Start() {
    timer = static_cast<float>(engine::Time::time);
}

void BlockerManager::OnEnable() {
    timer = static_cast<float>(engine::Time::time);
}

void BlockerManager::Update() {
    // The timer keeps its start while a panel is up, so after a wait longer than `check` the
    // blocker goes on the first Update once both are down.
    if (Up(darkPanel) || Up(driverPack)) return;
    const float now = static_cast<float>(engine::Time::time);
    if (now - timer > check) {
        timer = now;
        gameObject().SetActive(false);
    }
    if (CongratulatonManeger::ins && Up(CongratulatonManeger::ins->congratulatonPage))
        gameObject().SetActive(false);
}
