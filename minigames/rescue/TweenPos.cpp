/*
 * Swings a UI object's anchored position with a looping tween, which Start builds and the enable,
 * disable and destroy hooks restart, pause and end.
 */
#include "minigames/rescue/TweenPos.h"

#include "engine/anim/Tweens.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

void TweenPos::Awake() {
    // A layout group would otherwise set the position too and work against the tween.
    if (auto* element = gameObject().GetComponent<engine::LayoutElement>()) element->ignoreLayout = true;
}

void TweenPos::Start() {
    auto* found = gameObject().GetComponent<engine::RectTransform>();
    if (!found) return;
    engine::Ref<engine::RectTransform> rect(found);
    // Read once, so the end point is fixed: from (20, 5) the default offset leads to (120, 5).
    const engine::Vector2 from = rect->anchoredPosition();
    _tween = engine::Tweens::To<engine::Vector2>(
        [rect] { return rect ? rect->anchoredPosition() : engine::Vector2{}; },
        [rect](engine::Vector2 at) {
            if (rect) rect->SetAnchoredPosition(at);
        },
        from + posOffset, duration);
    _tween->SetEase(engine::Ease::InOutSine).SetLoops(loop, loopType).SetTarget(&gameObject());
}

void TweenPos::OnEnable() {
    if (_tween) _tween->Restart();
}

void TweenPos::OnDisable() {
    if (_tween) _tween->Pause();
}

void TweenPos::OnDestroy() {
    if (_tween) _tween->Kill();
}
