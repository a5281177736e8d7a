#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class WorldText;
}

// A floating text that rises, shrinks away and removes itself: a merge's "+8", a box's
// "-5 Sec".
class XpEffect : public engine::Component {
  public:
    static constexpr float kRise = 0.5f;
    static constexpr double kRiseSeconds = 1;
    static constexpr double kGrowSeconds = 0.2;
    static constexpr double kShrinkSeconds = 0.2;
    static constexpr double kLifeSeconds = 2;
    static constexpr float kSmallScale = 0.01f;

    engine::Ref<engine::WorldText> text;

    // "+8", grown by a fifth of its scale for every doubling of the number.
    void SetInfo(int number);
    void SetInfo(const std::string& shown, engine::Color color);

  private:
    void RiseAndGo(engine::Vector3 scale);
};
