/*
 * Moves a content rectangle behind a viewport by dragging, inertia, spring-back and a vertical
 * scrollbar. UpdateBounds measures both in the viewport's space, CalculateOffset tells how far a
 * move would leave a gap at an edge, and the result is written to the content's anchored position.
 * Drag handlers set that position directly, while LateUpdate moves the content between drags,
 * measures velocity during them and reports changes. The bounds are cached, so they must be
 * measured again after each move before anything is computed from them.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {
namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Resistance past an edge: the result grows ever more slowly and stays below viewSize. With a view
// of 200, an overshoot of 100 gives a magnitude of 1.275 and a result of about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float magnitude = std::fabs(overStretching) * 0.55f / viewSize + 1;
    return (1 - 1 / magnitude) * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// A critically damped spring towards target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step has passed the target, from either side; it then stops there instead of
    // swinging back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}
}  // namespace

// Falls back to the object's own rectangle, so callers need no null check.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return &RectTransform::Require(gameObject());
}

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
    // Makes the next LateUpdate record the new state and set the scrollbar without raising
    // onValueChanged.
    hasPrev_ = false;
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = viewport;
    hasPrev_ = false;
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    // Must come before the new bar is stored, since the listener id belongs to the old one. On a
    // disabled object OnEnable subscribes later.
    Unsubscribe();
    verticalScrollbar_ = scrollbar;
    if (isActiveAndEnabled()) Subscribe();
}

void ScrollRect::Subscribe() {
    Scrollbar* bar = verticalScrollbar_.get();
    // A non-zero id means already subscribed; a second listener would overwrite the id and the
    // first could no longer be removed.
    if (!bar || scrollbarListener_) return;
    scrollbarListener_ =
        bar->onValueChanged.AddListener([this](float v) { SetVerticalNormalizedPosition(v); });
}

void ScrollRect::Unsubscribe() {
    if (Scrollbar* bar = verticalScrollbar_.get(); bar && scrollbarListener_)
        bar->onValueChanged.RemoveListener(scrollbarListener_);
    scrollbarListener_ = 0;
}

void ScrollRect::OnEnable() {
    Subscribe();
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    Unsubscribe();
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewport();
    Rect vr = view->rect();
    viewBounds_ = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
    RectTransform* c = content_.get();
    if (!c) {
        contentBounds_ = {};
        return;
    }
    float inf = std::numeric_limits<float>::infinity();
    Bounds b{{inf, inf}, {-inf, -inf}};
    // Going through world corners takes the content's scale and rotation into account; the bounds
    // are the upright box around them.
    for (const Vector3& corner : c->GetWorldCorners()) {
        Vector3 p = view->transform().InverseTransformPoint(corner);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(viewBounds_.size(), axis) - At(b.size(), axis);
        if (excess <= 0) continue;
        // For a view 300 high, a content of 100 and a pivot of 1, excess is 200 and shift 100: min
        // drops by 200 and max stays, so the content rests at the top. A pivot of 0.5 adds 100 on
        // either side.
        float shift = excess * (At(pivot, axis) - 0.5f);
        At(b.min, axis) -= excess / 2 + shift;
        At(b.max, axis) += excess / 2 - shift;
    }
    contentBounds_ = b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min, max = contentBounds_.max;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        At(min, axis) += At(delta, axis);
        At(max, axis) += At(delta, axis);
        float maxOffset = At(viewBounds_.max, axis) - At(max, axis);
        float minOffset = At(viewBounds_.min, axis) - At(min, axis);
        if (axis == 0) {
            if (minOffset < -0.001f)
                offset.x = minOffset;
            else if (maxOffset > 0.001f)
                offset.x = maxOffset;
        } else {
            if (maxOffset > 0.001f)
                offset.y = maxOffset;
            else if (minOffset < -0.001f)
                offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    // A disabled axis keeps its current value, whatever the caller worked out for it.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    c->SetAnchoredPosition(position);
    UpdateBounds();
}

std::optional<Vector2> ScrollRect::ViewportPoint(Vector2 screen) const {
    return viewport()->ScreenPointToLocalPoint(screen);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content_) return;
    auto local = ViewportPoint(data.position);
    if (!local) return;
    UpdateBounds();
    // Both start points are kept so that OnDrag works from the total pointer movement; adding up
    // steps would apply the edge resistance again and again.
    pointerStart_ = *local;
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !isActiveAndEnabled() || !content_) return;
    auto local = ViewportPoint(data.position);
    if (!local) return;
    UpdateBounds();
    Vector2 position = contentStart_ + (*local - pointerStart_);
    // The bounds belong to the current position, so the offset is asked for the move from there,
    // not from the drag's start.
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position = position + offset;
    // The position is now at the edge. Clamped leaves it there, while Elastic lets it out again by
    // the damped overshoot, so 100 too far in a view of 200 shows as about 43.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is left alone, so LateUpdate carries on from it when inertia is on.
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    UpdateBounds();
    float dt = static_cast<float>(Time::unscaledDeltaTime);
    Vector2 offset = CalculateOffset({});
    if (dt > 0 && !dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Out of bounds, the spring replaces inertia on this axis and starts from the current
            // velocity, so a fast glide runs a little past the edge before it returns.
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(velocity_, axis);
                At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis),
                                                speed, elasticity, dt);
                At(velocity_, axis) = std::fabs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.25, half a second leaves half, in one frame or in two.
                At(velocity_, axis) *= std::pow(decelerationRate, dt);
                // The decay alone would not reach zero, so speeds below 1 unit per second count as
                // rest.
                if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Asked again for the new position, as the glide may have crossed an edge in this
            // frame.
            offset = CalculateOffset(position - c->anchoredPosition());
            position = position + offset;
        }
        SetContentAnchoredPosition(position);
    }
    Vector2 now = c->anchoredPosition();
    if (dragging_ && inertia && dt > 0) {
        Vector2 measured = (now - prevPosition_) / dt;
        // Moves part of the way to the measured speed, a fifth at a dt of 0.02, so one jerky frame
        // does not decide the speed at release.
        velocity_ = velocity_ + (measured - velocity_) * std::min(1.f, dt * 10);
    }
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        now != prevPosition_) {
        UpdateScrollbar(offset);
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        // now was read before the listeners ran, so content moved by a listener counts as a change
        // in the next frame.
        prevPosition_ = now;
        hasPrev_ = true;
    }
}

void ScrollRect::UpdateScrollbar(Vector2 offset) {
    Scrollbar* bar = verticalScrollbar_.get();
    if (!bar) return;
    float contentHeight = contentBounds_.size().y;
    // The handle shrinks while the content is pulled past an edge: a view of 300 over a content of
    // 1000 gives 0.3, and 0.25 with an offset of 50.
    float size = contentHeight > 0 ? (viewBounds_.size().y - std::fabs(offset.y)) / contentHeight : 1;
    bar->SetSize(size);
    // A notification here would come back through the listener from Subscribe and could move the
    // content and stop its glide.
    bar->SetValueWithoutNotify(verticalNormalizedPosition());
}

// 0 is the left or bottom end and 1 the right or top. With a view of 300 and a content of 1000,
// 700 is hidden; a content starting 350 below the view gives 0.5. Past an edge the result leaves
// the range 0 to 1.
float ScrollRect::NormalizedOn(int axis) {
    UpdateBounds();
    float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    if (hidden <= 0.001f) return At(viewBounds_.min, axis) > At(contentBounds_.min, axis) ? 1.f : 0.f;
    return (At(viewBounds_.min, axis) - At(contentBounds_.min, axis)) / hidden;
}

// The inverse of NormalizedOn: it shifts the content by the distance between its wanted and its
// present lower edge. The value is not clamped, and the axis moves even when scrolling on it is
// disabled. onValueChanged follows in the next LateUpdate.
void ScrollRect::SetNormalizedOn(int axis, float value) {
    RectTransform* c = content_.get();
    if (!c) return;
    UpdateBounds();
    float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    float wantedMin = At(viewBounds_.min, axis) - value * hidden;
    Vector2 position = c->anchoredPosition();
    float next = At(position, axis) + wantedMin - At(contentBounds_.min, axis);
    if (std::fabs(next - At(position, axis)) > 0.01f) {
        At(position, axis) = next;
        c->SetAnchoredPosition(position);
        // Otherwise a glide still under way would carry the content off the position just set.
        At(velocity_, axis) = 0;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() {
    return {NormalizedOn(0), NormalizedOn(1)};
}
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedOn(0, value.x);
    SetNormalizedOn(1, value.y);
}
float ScrollRect::horizontalNormalizedPosition() {
    return NormalizedOn(0);
}
float ScrollRect::verticalNormalizedPosition() {
    return NormalizedOn(1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedOn(0, value);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedOn(1, value);
}

}  // namespace engine
