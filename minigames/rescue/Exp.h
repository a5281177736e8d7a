#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

// The rescue level's experience bar: the level is won when the total reaches the goal.
class Exp : public engine::Component {
  public:
    static constexpr double kTextLagSeconds = 0.5;
    static constexpr double kEffectDelaySeconds = 0.4;
    static constexpr double kSliderSeconds = 0.1;
    static constexpr float kPulse = 1.2f;
    static constexpr double kPulseUpSeconds = 0.2;
    static constexpr double kPulseDownSeconds = 0.1;
    // Particles fly at this many world units a second and go a second after arriving.
    static constexpr float kParticleSpeed = 250;
    static constexpr double kParticleStaySeconds = 1;
    // Where a floating text shows, beside the bar's particle point.
    static constexpr float kEffectOffset = -1;

    engine::Ref<engine::GameObject> wrench;
    engine::Ref<engine::GameObject> pivotBar;
    engine::Ref<engine::Text> xpText;
    engine::Ref<engine::Slider> _xpSlider;
    // Raised after every merge's payment.
    engine::UiEvent<> xpAddEvent;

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

  protected:
    void Start() override;

  private:
    void Change(int xp);
    void Pulse();
    void WinWhenDone();
    void ScheduleText();

    float _totalXp = 0;
    engine::Vector3 _wrenchScale{1, 1, 1};
    int _max = 1;
};
