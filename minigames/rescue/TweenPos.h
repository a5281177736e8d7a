#pragma once

#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// Its anchored position swings by posOffset and back; starts over when enabled again, pauses
// when disabled. A layout around it leaves it alone.
class TweenPos : public engine::Component {
  public:
    engine::Vector2 posOffset{100, 0};
    double duration = 1;
    int loop = -1;
    engine::LoopType loopType = engine::LoopType::Yoyo;

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<engine::Tween> _tween;
};
