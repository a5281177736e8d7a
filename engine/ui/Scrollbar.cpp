/*
 * Turns presses and drags into a position along the track and keeps the handle's anchors in step
 * with it. Pointer input goes through MoveTo to SetValue, so listeners hear of it just as they
 * hear of a change from code. Both value setters meet in Set, which stores the value and moves the
 * handle before it notifies; a new size moves the handle without notifying.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void Scrollbar::Set(float v, bool notify) {
    v = std::clamp(v, 0.f, 1.f);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.f, 1.f);
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect_.get();
    if (!handle) return;
    Axis axis = direction == ScrollbarDirection::LeftToRight ? Axis::Horizontal : Axis::Vertical;
    Vector2 low = handle->anchorMin(), high = handle->anchorMax();
    // The handle travels over the part of the track it doesn't cover: value 0.5 with size 0.2
    // gives anchors 0.4 to 0.6.
    float start = value_ * (1 - size_);
    AxisOf(low, axis) = start;
    AxisOf(high, axis) = start + size_;
    handle->SetAnchors(low, high);
}

void Scrollbar::MoveTo(Vector2 screen) {
    RectTransform* track = handleRect_ ? handleRect_->parentRectTransform() : nullptr;
    if (!track) track = &RectTransform::Require(gameObject());
    auto local = track->ScreenPointToLocalPoint(screen);
    if (!local) return;
    Rect r = track->rect();
    bool horizontal = direction == ScrollbarDirection::LeftToRight;
    float length = horizontal ? r.width : r.height;
    float along = horizontal ? local->x - r.x : local->y - r.y;
    float travel = length * (1 - size_);
    // A handle as long as the track has nowhere to go, and the division below needs a positive
    // travel. Length 200 and size 0.2 give travel 160, so a press at 100 yields (100 - 20) / 160 =
    // 0.5.
    if (travel <= 0) return;
    SetValue((along - length * size_ / 2) / travel);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (isActiveAndEnabled() && IsInteractable()) MoveTo(data.position);
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (isActiveAndEnabled() && IsInteractable()) MoveTo(data.position);
}

}  // namespace engine
