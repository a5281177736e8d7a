#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

// The rescue level's experience bar: the level is won when the total reaches the goal.
class Exp : public engine::Component {
  public:
    engine::Ref<engine::Text> xpText;
    engine::Ref<engine::Slider> _xpSlider;

    void SetMaxProgress(int goal);
    // A merge's payment.
    void Add(int xp);
    // A box's change; the total stays between 0 and the goal.
    void Modify(int xp);
    void UpdateText();
    void Reset();
    std::string GetCurrentText() const;
    float GetCurrentValue() const;
    float Total() const { return _totalXp; }
    int Goal() const { return _max; }
    void MoveParticle(engine::GameObject* particle);

  private:
    void WinWhenDone();

    float _totalXp = 0;
    int _max = 1;
};
