/*
 * Resets transforms and moves a rectangle's pivot without shifting the rectangle, by correcting
 * its anchored position for the pivot's change.
 */
#include "foundations/ExtensionMethods.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void ExtensionMethods::ResetTransformation(engine::Transform& trans) {
    trans.SetPosition({0, 0, 0});
    trans.SetLocalEulerZ(0);
    trans.SetLocalScale({1, 1, 1});
}

void ExtensionMethods::SetPivot(engine::RectTransform* rectTransform, engine::Vector2 pivot) {
    if (!rectTransform) return;
    engine::Vector2 size = rectTransform->size();
    const engine::Transform& t = rectTransform->transform();
    // The offset needs the old pivot, so it is taken before SetPivot. With width 100, scale 1 and
    // no rotation, going from pivot 0.5 to 0 gives 50, and the position moves 50 to the left.
    engine::Vector2 delta = (rectTransform->pivot() - pivot);
    delta = {delta.x * size.x * t.localScale().x, delta.y * size.y * t.localScale().y};
    float radians = t.localEulerZ() * engine::kDeg2Rad;
    engine::Vector2 rotated{delta.x * std::cos(radians) - delta.y * std::sin(radians),
                            delta.x * std::sin(radians) + delta.y * std::cos(radians)};
    rectTransform->SetPivot(pivot);
    rectTransform->SetAnchoredPosition(rectTransform->anchoredPosition() - rotated);
}
