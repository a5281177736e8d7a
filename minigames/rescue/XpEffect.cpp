/*
 * Shows a short floating text: both SetInfo forms fill it in and choose a scale, then RiseAndGo
 * animates the object and schedules its removal.
 */
#include "minigames/rescue/XpEffect.h"

#include <cmath>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tweens.h"
#include "engine/world/WorldText.h"

void XpEffect::SetInfo(int number) {
    if (text) text->text = "+" + std::to_string(number);
    const engine::Vector3 s = transform().localScale();
    // For 8, log2 is 3 and the factor 1.6. Numbers below 1 count as 1, which keeps log2 defined
    // and the factor at 1 or more.
    const float grown = 1 + 0.2f * std::log2(static_cast<float>(std::max(number, 1)));
    RiseAndGo(s * grown);
}

void XpEffect::SetInfo(const std::string& shown, engine::Color color) {
    if (text) {
        text->text = shown;
        text->color = color;
    }
    transform().SetLocalScale({kSmallScale, kSmallScale, kSmallScale});
    RiseAndGo(transform().localScale());
}

void XpEffect::RiseAndGo(engine::Vector3 scale) {
    engine::Transform& own = transform();
    const engine::Vector3 at = own.position();
    auto sequence = engine::Tweens::CreateSequence();
    sequence->Append(engine::Tweens::Scale(own, scale, kGrowSeconds));
    sequence->Join(engine::Tweens::Move(own, {at.x, at.y + kRise, at.z}, kRiseSeconds));
    sequence->Append(engine::Tweens::Scale(own, 0.f, kShrinkSeconds));
    sequence->SetTarget(&gameObject());
    // The rise and the shrink take 1.2 seconds together, so the object outlasts its animation.
    engine::GameObject::Destroy(&gameObject(), kLifeSeconds);
}
