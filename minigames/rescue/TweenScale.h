#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Sequence;
}

// An endless pulse of its object's scale; starts over when enabled again, pauses when disabled.
class TweenScale : public engine::Component {
  public:
    float scaleMultiplier = 1.2f;
    double duration = 0.4;

    bool Playing() const;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<engine::Sequence> _sequence;
    engine::Vector3 _scale{1, 1, 1};
};
