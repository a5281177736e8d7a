/*
 * Works out where a sprite appears on screen: DrawRect fits the element's screen rectangle to the
 * sprite's proportions, and FilledRect cuts that result down by the fill amount.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

void Image::SetSprite(std::string_view spriteName) {
    sprite = SpriteAtlas::Find(spriteName);
}

Vector2 Image::preferredSize() const {
    if (!sprite) return {};
    // A value of zero or less counts as 100, so a 64 by 64 sprite at 200 gives 32 by 32.
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.f;
    return sprite->size * (100.f / ppu);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& rt = rectTransform();
    // The size delta adds to the span between the anchors, so they must meet for it to be the
    // whole size.
    rt.SetAnchors(rt.anchorMin(), rt.anchorMin());
    rt.SetSizeDelta(preferredSize());
}

Rect Image::DrawRect() const {
    Rect r = rectTransform().screenRect();
    if (!preserveAspect || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0 || r.width <= 0 ||
        r.height <= 0)
        return r;
    float aspect = sprite->size.x / sprite->size.y;
    // A square sprite in 200 by 100: 2 > 1, so it is 100 wide, moved right by 50.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

Rect Image::FilledRect() const {
    Rect r = DrawRect();
    if (type != ImageType::Filled) return r;
    if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * fillAmount_;
        return {fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    if (fillMethod == FillMethod::Vertical) {
        float h = r.height * fillAmount_;
        return {r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
    }
    return r;
}

}  // namespace engine
