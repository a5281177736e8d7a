/*
 * Cycles through the child objects by switching the current one off and the next one on. Start
 * collects the children and picks the first blade, and Update then adds frame time until the
 * period has passed.
 */
#include "ui/ChangeBladeScript.h"

#include <random>

#include "engine/core/Time.h"
#include "session/GameManager.h"

namespace {
constexpr float kDefaultBladeSeconds = 0.01f;
}  // namespace

void ChangeBladeScript::Start() {
    blades.clear();
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        engine::GameObject* blade = gameObject().GetChild(i);
        blade->SetActive(false);
        blades.emplace_back(blade);
    }
    // Without children the upper bound of the draw would be -1, which the distribution does not
    // allow.
    if (blades.empty()) return;
    curIndex = std::uniform_int_distribution<int>(0, static_cast<int>(blades.size()) - 1)(cosmetic_);
    blades[static_cast<size_t>(curIndex)]->SetActive(true);
}

void ChangeBladeScript::OnEnable() {
    startTime = static_cast<float>(engine::Time::time);
}

void ChangeBladeScript::Update() {
    RotateBlade();
}

void ChangeBladeScript::RotateBlade() {
    startTime += static_cast<float>(engine::Time::deltaTime);
    const float period = GameManager::ins ? GameManager::ins->quadCoopterBladeSpeed : kDefaultBladeSeconds;
    if (startTime <= period || blades.empty()) return;
    // The excess time is dropped, so at most one blade changes per frame: a 0.01 s period at 60
    // frames a second still gives 60 changes.
    startTime = 0;
    if (blades[static_cast<size_t>(curIndex)]) blades[static_cast<size_t>(curIndex)]->SetActive(false);
    // Wraps from the last blade to the first: with 3 blades, 2 goes to 0.
    curIndex = (curIndex + 1) % static_cast<int>(blades.size());
    if (blades[static_cast<size_t>(curIndex)]) blades[static_cast<size_t>(curIndex)]->SetActive(true);
}
