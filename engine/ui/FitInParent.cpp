#include "engine/ui/FitInParent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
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
    // parent, a rectangle added or destroyed); their sizes are read each time.
    const uint64_t structure = GameObject::structureVersion();
    if (!own_ || structure != structureSeen_) {
        own_ = &RectTransform::Require(gameObject());
        parent_ = own_->parentRectTransform();
        structureSeen_ = GameObject::structureVersion();
    }
    if (!parent_) return;
    const float scale = FitScale(own_->size(), parent_->size(), margin);
    const Vector3 now = own_->transform().localScale();
    if (now.x != scale || now.y != scale) own_->transform().SetLocalScale({scale, scale, now.z});
}

}  // namespace engine
