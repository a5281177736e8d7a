#include "playfield/EndpointController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/world/WorldText.h"
#include "foundations/CommonFunctions.h"
#include "ui/ParentsRepository.h"

namespace {
engine::StaticReset reset([] { EndpointController::ins = nullptr; });

constexpr engine::Vector3 kCoinTextRaise{0, 1, 0};
}  // namespace

void EndpointController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void EndpointController::Start() {
    _animator = gameObject().GetComponent<engine::Animator>();
}

void EndpointController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

int EndpointController::PassesBetween(double fromLap, double toLap) const {
    if (toLap <= fromLap) return 0;
    return static_cast<int>(std::floor(toLap - lapPosition) - std::floor(fromLap - lapPosition));
}

void EndpointController::ShowCoinIndicator(double CoinEarning, engine::Vector3 position) {
    ++coinIndicatorsShown_;
    if (!rewardAmountAfterRoundPrefab) return;
    engine::GameObject* parent =
        ParentsRepository::ins ? ParentsRepository::ins->rewardAmountsAfterRound.get() : nullptr;
    engine::GameObject* shown = engine::GameObject::Instantiate(rewardAmountAfterRoundPrefab, parent);
    shown->transform().SetPosition(position + kCoinTextRaise);
    if (auto* text = shown->GetComponentInChildren<engine::WorldText>(true))
        text->text = CommonFunctions::GetShowableCoinWithUnit(CoinEarning);
    engine::GameObject::Destroy(shown, kCoinTextSeconds);
}

void EndpointController::ShowCoinParticle() {
    ++coinParticlesShown_;
}

void EndpointController::PlayChangingSize() {
    if (_animator && _animator->HasState("changingSize")) _animator->Play("changingSize", 0, 0);
}

nlohmann::json EndpointController::DumpState() const {
    return {{"lapPosition", lapPosition},
            {"coinIndicatorsShown", coinIndicatorsShown_},
            {"coinParticlesShown", coinParticlesShown_}};
}
