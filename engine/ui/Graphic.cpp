/*
 * Works out a graphic's colour, clipping and hit area from the rectangle, canvas groups and masks
 * around it, asking afresh on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Require(gameObject());
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(gameObject());
}

Color Graphic::ApplyTint(Color c) const {
    float groupAlpha = CanvasGroup::Resolve(gameObject()).alpha;
    // Alphas multiply: colour 1, tint 0.5 and group 0.5 give 0.25.
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * groupAlpha};
}

Color Graphic::DrawColor() const {
    return ApplyTint(color);
}

std::optional<Rect> Graphic::ScreenClipRect() const {
    if (!maskable) return std::nullopt;
    return RectMask2D::ClipRectFor(gameObject());
}

bool Graphic::ContainsScreenPoint(Vector2 screen) const {
    if (!rectTransform().ContainsScreenPoint(screen)) return false;
    auto clip = ScreenClipRect();
    // Without a clip rectangle, being inside the graphic's own rectangle is enough.
    return !clip || clip->Contains(screen);
}

}  // namespace engine
