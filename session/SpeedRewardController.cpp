/*
 * Shows one gift's amount and, once the gift is collectable, a glow; a press then pays it through
 * SpeedRewardManager and hides the item, which clears the glow.
 */
#include "session/SpeedRewardController.h"

#include "foundations/CommonFunctions.h"
#include "session/SpeedRewardManager.h"
#include "ui/ParticleManager.h"

namespace {
// Destroyed children may still be listed under the parent, so a plain count could block a new
// glow.
bool HasLiveChild(const engine::GameObject& parent) {
    for (size_t i = 0; i < parent.childCount(); ++i)
        if (!parent.GetChild(i)->destroyed()) return true;
    return false;
}
}  // namespace

void SpeedRewardController::SetRewardText(const std::string& coins) {
    if (coinReward) coinReward->text = coins;
}

void SpeedRewardController::SetRewardText(double coins) {
    SetRewardText(CommonFunctions::GetShowableCoinWithUnit(coins));
}

void SpeedRewardController::SetComplateItem() {
    state = kCollectable;
    // Repeated calls while the item is collectable must not stack glows.
    if (!particleParent || HasLiveChild(*particleParent)) return;
    ParticleManager* particles = ParticleManager::ins;
    if (!particles || !particles->speedBoosterRewardFx) return;
    engine::GameObject* glow =
        engine::GameObject::Instantiate(particles->speedBoosterRewardFx, particleParent.get());
    glow->transform().SetPosition(transform().position());
}

void SpeedRewardController::GetRewardButton() {
    // The state test also makes a press on a resting or waiting item do nothing.
    if (state != kCollectable || !SpeedRewardManager::ins) return;
    SpeedRewardManager::ins->RewardButton(index);
    gameObject().SetActive(false);
}

void SpeedRewardController::OnDisable() {
    if (!particleParent) return;
    for (size_t i = 0; i < particleParent->childCount(); ++i)
        engine::GameObject::Destroy(particleParent->GetChild(i));
}
