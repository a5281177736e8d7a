/*
 * Finds an object's clip rectangle by walking from it up through its parents and narrowing the
 * result at each active mask with a RectTransform.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet give a zero width or height, not a negative one.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
}  // namespace

std::optional<Rect> RectMask2D::ClipRectFor(const GameObject& object) {
    std::optional<Rect> clip;
    for (const GameObject* o = &object; o; o = o->parent()) {
        auto* mask = o->GetComponent<RectMask2D>();
        auto* rt = o->GetComponent<RectTransform>();
        if (!mask || !mask->isActiveAndEnabled() || !rt) continue;
        Rect r = rt->screenRect();
        clip = clip ? Intersect(*clip, r) : r;
    }
    // No value means that no mask applies, unlike a rectangle of zero size.
    return clip;
}

}  // namespace engine
