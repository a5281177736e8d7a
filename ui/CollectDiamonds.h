#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

// The diamond-collect effect: once its opening animation has played, nine diamonds fly one after
// another to the diamond counter; the first arrival sparkles.
class CollectDiamonds : public engine::Component {
  public:
    static constexpr float kArrivalDistance = 5;

    std::vector<engine::Ref<engine::GameObject>> diamonds;
    engine::Ref<engine::GameObject> target;
    engine::Vector3 targetPos{};
    float speed = 4;
    engine::Ref<engine::Animator> thisAnimator;
    bool isTopParticleRunning = false;
    int next = 1;

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine Fly();
    engine::Routine FlyOne(engine::GameObject& diamond);
};
