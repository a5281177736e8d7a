#pragma once

#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// Its image's colour runs to color2 and, by default, back again without end; starts over when
// enabled again, pauses when disabled.
class TweenColor : public engine::Component {
  public:
    engine::Color color2{1, 0, 0, 1};
    double duration = 1;
    int loop = -1;
    engine::LoopType loopType = engine::LoopType::Yoyo;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<engine::Tween> _tween;
};
