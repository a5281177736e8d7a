/*
 * Watches its own size and, one update after a change, sets the map picture to one of two scales.
 */
#include "minigames/rescue/SetMapScale.h"

#include "engine/ui/RectTransform.h"

// With the default ratio, 1536 by 2048 gives 1.33 and so 0.7, while 1080 by 2400 gives 2.22 and so
// 1. A width of zero counts as ratio 0 instead of dividing.
float SetMapScale::ScaleFor(float width, float height, float originRatio) {
    const float ratio = width > 0 ? height / width : 0;
    return originRatio > ratio ? 0.7f : 1.f;
}

void SetMapScale::Update() {
    if (_due) {
        _due = false;
        const float scale = ScaleFor(_seen.x, _seen.y, originRatio);
        if (mapImage) mapImage->transform().SetLocalScale({scale, scale, scale});
    }
    auto* own = gameObject().GetComponent<engine::RectTransform>();
    if (!own) return;
    const engine::Rect r = own->rect();
    if (r.width == _seen.x && r.height == _seen.y) return;
    _seen = {r.width, r.height};
    _due = true;
}
