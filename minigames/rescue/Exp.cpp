/*
 * Keeps the level's experience total and shows it late. Add and Modify change the total at once,
 * and reaching the goal wins the level in the same call, while the text and slider follow through
 * a delayed UpdateText. Every showing reads the total of that moment, so overlapping delays all
 * end on the latest value.
 */
#include "minigames/rescue/Exp.h"

#include "engine/anim/Sequence.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/UiPoint.h"

namespace {
constexpr engine::Color kLoss{1, 0, 0, 1};
constexpr engine::Color kGain{0, 1, 1, 1};
}  // namespace

void Exp::Start() {
    if (!_xpSlider) _xpSlider = gameObject().GetComponent<engine::Slider>();
    if (xpText) xpText->text = "0/" + std::to_string(_max);
    // The resting scale, which each pulse starts from and returns to.
    if (wrench) _wrenchScale = wrench->transform().localScale();
}

void Exp::SetMaxProgress(int goal) {
    _max = goal;
    if (xpText) xpText->text = GetCurrentText();
}

void Exp::WinWhenDone() {
    if (_totalXp < static_cast<float>(_max)) return;
    if (Parking::Instance) Parking::Instance->ChangeGameState(GameState::Win);
    // Cuts off the surplus: 90 of 100 plus 30 ends at 100, so the bar never shows more than the
    // goal after a win.
    _totalXp = static_cast<float>(_max);
}

void Exp::Pulse() {
    if (!wrench) return;
    engine::Transform& icon = wrench->transform();
    // Without the kill and the scale reset, a pulse begun during another would start from a
    // half-grown icon.
    engine::Tweens::Kill(icon);
    icon.SetLocalScale(_wrenchScale);
    auto pulse = engine::Tweens::CreateSequence();
    pulse->Append(engine::Tweens::Scale(icon, _wrenchScale * kPulse, kPulseUpSeconds));
    pulse->Append(engine::Tweens::Scale(icon, _wrenchScale, kPulseDownSeconds));
    pulse->SetTarget(wrench.get());
}

void Exp::Change(int xp) {
    _totalXp += static_cast<float>(xp);
    Pulse();
    WinWhenDone();
}

// Each change shows 0.5 s later; a later change's showing reads the total of its own time.
void Exp::ScheduleText() {
    Invoke("UpdateText", kTextLagSeconds, [this] { UpdateText(); });
}

void Exp::Add(int xp) {
    Change(xp);
    xpAddEvent.Invoke();
    ScheduleText();
}

void Exp::Modify(int xp) {
    Change(xp);
    // The lower bound is applied before the text is scheduled: 30 less 50 gives -20, stored as 0.
    if (_totalXp < 0) _totalXp = 0;
    ScheduleText();
    // Only the sign of `xp` reaches the floating text; the 50 in it is fixed and matches
    // Box::kXpChange, so the two must change together.
    const bool loss = xp < 0;
    Invoke("XpEffect", kEffectDelaySeconds, [this, loss] {
        if (!Parking::Instance || !pivotBar) return;
        const engine::Vector3 at = WorldPointOfUi(*pivotBar);
        Parking::Instance->ShowXpEffect({at.x + kEffectOffset, at.y, at.z}, loss ? "-50 XP" : "+50 XP",
                                        loss ? kLoss : kGain);
    });
}

void Exp::UpdateText() {
    if (_xpSlider) {
        engine::Ref<engine::Slider> slider = _xpSlider;
        const float to = GetCurrentValue();
        engine::Tweens::Value<float>(slider->value(), to, kSliderSeconds, [slider](float v) {
            if (slider) slider->SetValue(v);
        })->SetTarget(slider.get());
    }
    if (xpText) xpText->text = GetCurrentText();
}

void Exp::Reset() {
    _totalXp = 0;
    UpdateText();
}

std::string Exp::GetCurrentText() const {
    return std::to_string(static_cast<long long>(_totalXp)) + "/" + std::to_string(_max);
}

float Exp::GetCurrentValue() const {
    // A goal of 0 gives an empty bar instead of a division by zero; 75 of 150 gives 0.5.
    return _max > 0 ? _totalXp / static_cast<float>(_max) : 0;
}

void Exp::MoveParticle(engine::GameObject* particle) {
    if (!particle) return;
    if (!pivotBar) {
        engine::GameObject::Destroy(particle, kParticleStaySeconds);
        return;
    }
    engine::Transform& flying = particle->transform();
    const engine::Vector3 to = WorldPointOfUi(*pivotBar);
    // The flight time follows from the distance, so that all particles keep one speed: 500 units
    // at 250 a second take 2 s.
    const double seconds = (to - flying.position()).Magnitude() / kParticleSpeed;
    engine::Ref<engine::GameObject> made(particle);
    engine::Tweens::Move(flying, to, seconds)
        ->SetEase(engine::Ease::Linear)
        .OnComplete([made] {
            if (made) engine::GameObject::Destroy(made.get(), kParticleStaySeconds);
        })
        .SetTarget(particle);
}
