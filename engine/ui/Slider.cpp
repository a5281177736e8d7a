/*
 * Keeps a value within its range and shows it by anchoring a fill and a handle along one axis.
 * Pointer input becomes a fraction of the track in MoveTo, is mirrored for reversed directions,
 * and goes through SetNormalizedValue to Set. Set is where the value changes: it clamps, stores,
 * updates the visuals and then notifies, so listeners find the rectangles already in place.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

int Slider::axisIndex() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float v) const {
    // std::clamp needs its bounds in order, and minValue_ may be above maxValue_, for good or
    // while the two are being set one after the other.
    v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return wholeNumbers_ ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero; it counts as the start of the slider.
    if (maxValue_ == minValue_) return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::Set(float v, bool notify) {
    float next = ClampValue(v);
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.f, 1.f));
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value survives the new limit, yet its fraction has moved: value 5
    // goes from 0.5 to 0.25 when the maximum rises from 10 to 20. The same holds for a new
    // minimum.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    Axis axis = axisIndex() == 0 ? Axis::Horizontal : Axis::Vertical;
    if (RectTransform* fill = fillRect_.get()) {
        Vector2 low = fill->anchorMin(), high = fill->anchorMax();
        auto* image = fill->gameObject().GetComponent<Image>();
        if (image && image->type == ImageType::Filled) {
            // A filled image shows the value by its fill amount, so its rectangle must span the
            // whole axis; shrinking the anchors too would apply the fraction twice.
            image->SetFillAmount(t);
            AxisOf(low, axis) = 0;
            AxisOf(high, axis) = 1;
        } else if (reversed()) {
            // A reversed fill grows back from the far end: t = 0.3 covers 0.7 to 1.
            AxisOf(low, axis) = 1 - t;
            AxisOf(high, axis) = 1;
        } else {
            AxisOf(low, axis) = 0;
            AxisOf(high, axis) = t;
        }
        fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 low = handle->anchorMin(), high = handle->anchorMax();
        // Both anchors meet at one point, so the handle's length along the axis doesn't depend on
        // the value.
        AxisOf(low, axis) = AxisOf(high, axis) = reversed() ? 1 - t : t;
        handle->SetAnchors(low, high);
    }
}

// The pointer's place along the fill area (the fill's parent), else along the slider itself.
void Slider::MoveTo(Vector2 screen) {
    RectTransform* area = fillRect_ ? fillRect_->parentRectTransform() : nullptr;
    if (!area) area = &RectTransform::Require(gameObject());
    auto local = area->ScreenPointToLocalPoint(screen);
    if (!local) return;
    Rect r = area->rect();
    float t = axisIndex() == 0 ? (r.width > 0 ? (local->x - r.x) / r.width : 0)
                               : (r.height > 0 ? (local->y - r.y) / r.height : 0);
    t = std::clamp(t, 0.f, 1.f);
    // Undoes the mirroring of UpdateVisuals: a press a quarter along a RightToLeft slider sets
    // 0.75.
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (isActiveAndEnabled() && IsInteractable()) MoveTo(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (isActiveAndEnabled() && IsInteractable()) MoveTo(data.position);
}

}  // namespace engine
