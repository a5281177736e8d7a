#include "minigames/rescue/Exp.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "minigames/rescue/Parking.h"

void Exp::SetMaxProgress(int goal) {
    _max = goal;
    UpdateText();
}

void Exp::WinWhenDone() {
    if (_totalXp < static_cast<float>(_max)) return;
    if (Parking::Instance) Parking::Instance->ChangeGameState(GameState::Win);
    _totalXp = static_cast<float>(_max);
}

void Exp::Add(int xp) {
    _totalXp += static_cast<float>(xp);
    WinWhenDone();
    UpdateText();
}

void Exp::Modify(int xp) {
    _totalXp += static_cast<float>(xp);
    WinWhenDone();
    if (_totalXp < 0) _totalXp = 0;
    UpdateText();
}

void Exp::UpdateText() {
    if (_xpSlider) _xpSlider->SetValue(GetCurrentValue());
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
    return _max > 0 ? _totalXp / static_cast<float>(_max) : 0;
}

void Exp::MoveParticle(engine::GameObject* particle) {
    if (particle) engine::GameObject::Destroy(particle, 1);
}
