#include "engine/ui/FitInParent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float FitInParent::FitScale(Vector2 size, Vector2 parent, Vector2 margin) {
    float scale = 1;
    if (size.x > 0) scale = std::min(scale, (parent.x - 2 * margin.x) / size.x);
    if (size.y > 0) scale = std::min(scale, (parent.y - 2 * margin.y) / size.y);
    // A parent smaller than the margins leaves nothing to draw in; keep the panel visible.
    return std::max(scale, 0.1f);
}

void FitInParent::OnEnable() {
    Fit();
}

// Every frame: the parent's size, the panel's and the margins may all change, and the sum is
// cheap; the scale is only written when it changes.
void FitInParent::LateUpdate() {
    Fit();
}

void FitInParent::Fit() {
    // The rectangles are looked up again only when the tree of layout nodes changed (a new
    // parent, a rectangle or canvas added or destroyed).
    const uint64_t structure = GameObject::structureVersion();
    if (!own_ || structure != key_.structure) {
        own_ = &RectTransform::Require(gameObject());
        parent_ = own_->parentRectTransform();
        // A canvas places its rectangle over the screen when asked for its size: always asked.
        canvasDriven_ = own_->gameObject().GetComponent<Canvas>() ||
                        (parent_ && parent_->gameObject().GetComponent<Canvas>());
        fitted_ = false;
    }
    if (!parent_) return;
    // Both sizes stand while the rectangles' counts and the screen stay the same; then the scale
    // needs writing only when something else wrote it.
    const Vector3 now = own_->transform().localScale();
    const FitKey key{GameObject::structureVersion(),
                     RectTransform::geometryVersion(),
                     Screen::width,
                     Screen::height,
                     margin,
                     now.x,
                     now.y};
    if (fitted_ && !canvasDriven_ && key == key_) return;
    const float scale = FitScale(own_->size(), parent_->size(), margin);
    if (now.x != scale || now.y != scale) own_->transform().SetLocalScale({scale, scale, now.z});
    const Vector3 after = own_->transform().localScale();
    key_ = {GameObject::structureVersion(),
            RectTransform::geometryVersion(),
            Screen::width,
            Screen::height,
            margin,
            after.x,
            after.y};
    fitted_ = true;
}

}  // namespace engine
