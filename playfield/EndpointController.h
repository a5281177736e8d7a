#pragma once

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/StateDump.h"
#include "playfield/RacePath.h"

namespace engine {
class Animator;
}
class ParticlePoolManager;

// The end line across the race path. A racing vehicle passes it when it crosses the line's place
// on the path between two frames; standing on the line is not a pass. The line stands at the race
// start point (lap position 0), so a new vehicle's first lap is a full lap.
class EndpointController : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kCoinTextSeconds = 1;

    static inline EndpointController* ins = nullptr;

    // Template of the coin-amount text shown where a vehicle passed.
    engine::Prefab rewardAmountAfterRoundPrefab;
    // Where the line crosses the path, as a fraction of a lap from the race start point.
    double lapPosition = 0;

    // How many times a vehicle that moved from `fromLap` to `toLap` laps crossed the line. A
    // vehicle keeps `keptLaps` between calls: the whole laps past the line, worked out again only
    // when it crossed.
    int PassesBetween(double fromLap, double toLap, double* keptLaps = nullptr) const {
        if (toLap <= fromLap) return 0;
        const double past = toLap - lapPosition;
        const double to = keptLaps ? RacePath::WholeLaps(past, *keptLaps) : std::floor(past);
        const double from = fromLap - lapPosition;
        // from <= toLap - lapPosition < to + 1: no crossing when from is past to as well.
        if (from >= to) return 0;
        return static_cast<int>(to - std::floor(from));
    }
    void ShowCoinIndicator(double CoinEarning, engine::Vector3 position);
    void ShowCoinParticle();
    void PlayChangingSize();
    // The end-line sound belongs to the audio work; nothing plays yet.
    void PlayEndlineSoundFx() {}

    int coinIndicatorsShown() const { return coinIndicatorsShown_; }
    int coinParticlesShown() const { return coinParticlesShown_; }

    std::string StateName() const override { return "EndpointController"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // The pools live on the line's object, added at the first pass.
    ParticlePoolManager& Pool();

    engine::Animator* _animator = nullptr;
    int coinIndicatorsShown_ = 0;
    int coinParticlesShown_ = 0;
};
