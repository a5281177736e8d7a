#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// Shrinks the map picture to 0.7 on screens flatter than originRatio (height to width), the
// frame after its own size changed.
class SetMapScale : public engine::Component {
  public:
    engine::Ref<engine::GameObject> mapImage;
    float originRatio = 1.7777778f;

    static float ScaleFor(float width, float height, float originRatio);

  protected:
    void Update() override;

  private:
    engine::Vector2 _seen{-1, -1};
    bool _due = false;
};
