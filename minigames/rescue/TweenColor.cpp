/*
 * Drives a looping colour tween on the object's Graphic: Start builds it, and the enable, disable
 * and destroy hooks restart, pause and end it.
 */
#include "minigames/rescue/TweenColor.h"

#include "engine/anim/Tweens.h"
#include "engine/ui/Graphic.h"

void TweenColor::Start() {
    auto* graphic = gameObject().GetComponent<engine::Graphic>();
    if (!graphic) return;
    engine::Ref<engine::Graphic> image(graphic);
    // Reads and writes check the Ref, since the image may go before the tween does.
    _tween = engine::Tweens::To<engine::Color>([image] { return image ? image->color : engine::Color{}; },
                                               [image](engine::Color c) {
                                                   if (image) image->color = c;
                                               },
                                               color2, duration);
    _tween->SetLoops(loop, loopType).SetTarget(&gameObject());
}

void TweenColor::OnEnable() {
    // Null until Start has found a Graphic.
    if (_tween) _tween->Restart();
}

void TweenColor::OnDisable() {
    if (_tween) _tween->Pause();
}

void TweenColor::OnDestroy() {
    if (_tween) _tween->Kill();
}
