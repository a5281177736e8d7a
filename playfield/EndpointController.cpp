/*
 * Shows the coin effects at the end line and counts them for the state dump. Each effect goes
 * through a particle pool on the same object.
 */
#include "playfield/EndpointController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "ui/ParticlePoolManager.h"

namespace {
engine::StaticReset reset([] { EndpointController::ins = nullptr; });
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

// Looks the pool up on each call and adds one only when none is found, so repeated passes share a
// single pool.
ParticlePoolManager& EndpointController::Pool() {
    auto* pool = gameObject().GetComponent<ParticlePoolManager>();
    return pool ? *pool : *gameObject().AddComponent<ParticlePoolManager>();
}

void EndpointController::ShowCoinIndicator(double CoinEarning, engine::Vector3 position) {
    ++coinIndicatorsShown_;
    Pool().ShowCoinIndicator(static_cast<float>(kCoinTextSeconds), CoinEarning, position);
}

void EndpointController::ShowCoinParticle() {
    ++coinParticlesShown_;
    Pool().ShowCoinParticle();
}

void EndpointController::PlayChangingSize() {
    // The animator is fetched in Start, so a call before that does nothing, as does one without
    // the state.
    if (_animator && _animator->HasState("changingSize")) _animator->Play("changingSize", 0, 0);
}

nlohmann::json EndpointController::DumpState() const {
    return {{"lapPosition", lapPosition},
            {"coinIndicatorsShown", coinIndicatorsShown_},
            {"coinParticlesShown", coinParticlesShown_}};
}
