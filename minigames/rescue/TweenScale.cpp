/*
 * Pulses the object's scale with a looping sequence, which Start builds and the enable, disable
 * and destroy hooks restart, pause and end.
 */
#include "minigames/rescue/TweenScale.h"

#include "engine/anim/Sequence.h"
#include "engine/anim/Tweens.h"

void TweenScale::Start() {
    engine::Transform& own = transform();
    _scale = own.localScale();
    const engine::Vector3 rest = _scale;
    _sequence = engine::Tweens::CreateSequence();
    // Each round sets the rest scale again before growing. With the defaults, a scale of 1 goes to
    // 1.2 and back in 0.8 seconds.
    _sequence->AppendCallback([&own, rest] { own.SetLocalScale(rest); });
    _sequence->Append(engine::Tweens::Scale(own, rest * scaleMultiplier, duration));
    _sequence->Append(engine::Tweens::Scale(own, rest, duration));
    _sequence->SetLoops(-1);
    _sequence->SetTarget(&gameObject());
}

void TweenScale::OnEnable() {
    if (_sequence) _sequence->Restart();
}

void TweenScale::OnDisable() {
    if (_sequence) _sequence->Pause();
}

void TweenScale::OnDestroy() {
    if (_sequence) _sequence->Kill();
}

bool TweenScale::Playing() const {
    return _sequence && _sequence->IsPlaying();
}
