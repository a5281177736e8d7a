/*
 * Keeps a rectangle's width / height at aspectRatio through one routine, run on enabling, on each
 * late update and when the ratio is set. The single-axis modes work from the rectangle's own other
 * side; the parent modes work from the parent's size and also take over anchors and position. Each
 * write is made only when the value differs, so a settled rectangle is left alone.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void AspectRatioFitter::SetAspectRatio(float ratio) {
    aspectRatio = ratio;
    Fit();
}

void AspectRatioFitter::OnEnable() {
    Fit();
}

void AspectRatioFitter::LateUpdate() {
    Fit();
}

void AspectRatioFitter::Fit() {
    if (aspectMode == AspectMode::None || aspectRatio <= 0) return;
    RectTransform& own = RectTransform::Require(gameObject());
    const Vector2 size = own.size();
    switch (aspectMode) {
        case AspectMode::WidthControlsHeight:
            if (size.y != size.x / aspectRatio)
                own.SetSizeWithCurrentAnchors(Axis::Vertical, size.x / aspectRatio);
            return;
        case AspectMode::HeightControlsWidth:
            if (size.x != size.y * aspectRatio)
                own.SetSizeWithCurrentAnchors(Axis::Horizontal, size.y * aspectRatio);
            return;
        default:
            break;
    }
    const RectTransform* parent = own.parentRectTransform();
    if (!parent) return;
    const Vector2 room = parent->size();
    if (room.x <= 0 || room.y <= 0) return;
    const bool wider = room.x / room.y > aspectRatio;
    // Fitting keeps the whole picture inside; enveloping covers the parent and crops.
    const bool byHeight = aspectMode == AspectMode::FitInParent ? wider : !wider;
    // In a 200 x 100 parent at ratio 1, wider is true: fitting goes by height and wants 100 x 100,
    // enveloping goes by width and wants 200 x 200.
    const Vector2 want =
        byHeight ? Vector2{room.y * aspectRatio, room.y} : Vector2{room.x, room.x / aspectRatio};
    if (own.anchorMin() != Vector2{0, 0} || own.anchorMax() != Vector2{1, 1}) own.SetAnchors({0, 0}, {1, 1});
    const Vector2 delta = want - room;
    if (own.sizeDelta() != delta) own.SetSizeDelta(delta);
    if (own.anchoredPosition() != Vector2{0, 0}) own.SetAnchoredPosition({0, 0});
}

}  // namespace engine
