/*
 * Flies one coin to a chosen point in fixed time steps and then triggers the collect effect.
 * SetCoinDestination picks the target and starts the chain: StartMover waits, MoverCoin moves the
 * coin and finally destroys it.
 */
#include "ui/CollectCoins.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "playfield/ImportantPointsRepository.h"
#include "ui/ParticleManager.h"

void CollectCoins::SetCoinDestination(ENUM_coinParticleMode enumCoinParticleMode) {
    coinParticleMode = enumCoinParticleMode;
    const ImportantPointsRepository* points = ImportantPointsRepository::ins;
    if (points) {
        const auto& anchor =
            coinParticleMode == ENUM_coinParticleMode::topPos ? points->topCoin : points->centerCoin;
        // Without an anchor the destination keeps its earlier value, the origin by default.
        if (anchor) destination = anchor->transform().position();
    }
    StartCoroutine(StartMover());
}

engine::Routine CollectCoins::StartMover() {
    co_await engine::WaitForSeconds(kStartDelaySeconds);
    co_await MoverCoin();
}

engine::Routine CollectCoins::MoverCoin() {
    // A speed that is not finite becomes 1, which reaches the target in a single step.
    const float fraction = std::isfinite(speed) ? std::clamp(speed, kMinSpeed, 1.0f) : 1.0f;
    double flown = 0;
    while (true) {
        co_await engine::WaitForSeconds(kStepSeconds);
        flown += kStepSeconds;
        engine::Vector3 position = transform().position();
        // Each step closes a fixed part of the remaining gap, so the coin slows as it nears: at
        // 0.15 a gap of 100 becomes 85, then 72.25.
        position.x += (destination.x - position.x) * fraction;
        position.y += (destination.y - position.y) * fraction;
        position.z = 0;
        const bool near =
            std::hypot(destination.x - position.x, destination.y - position.y) <= kArrivalDistance;
        // The cap falls after about 150 steps of 0.02 s. A coin that is already near stays where
        // it is rather than snapping.
        if (!near && flown >= kMaxFlightSeconds) position = {destination.x, destination.y, 0};
        transform().SetPosition(position);
        if (near || flown >= kMaxFlightSeconds) break;
    }
    if (ParticleManager::ins) ParticleManager::ins->PlayCoinCollectFx(static_cast<int>(coinParticleMode));
    engine::GameObject::Destroy(&gameObject(), kDestroyDelaySeconds);
}
