#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// Letterbox bars over the edges of the two canvas sizes that leave room around the game.
class SizeManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> parentCanves;
    engine::Ref<engine::GameObject> topDark;
    engine::Ref<engine::GameObject> bottomDark;
    engine::Ref<engine::GameObject> leftDark;
    engine::Ref<engine::GameObject> rightDark;

    // Sizes differing by less than 2 in both axes.
    static bool SizeAreEqual(engine::Vector2 size1, engine::Vector2 size2);

  protected:
    void Start() override;
};
