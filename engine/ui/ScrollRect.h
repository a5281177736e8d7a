#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };

// Moves a content rectangle inside a viewport by dragging, with inertia after release and an
// elastic (or clamped) return at the edges. Normalized positions run 0..1: 0 is the left or
// bottom end of the content in view, 1 the right or top end. The content is expected to be a
// child of the viewport (by default the scroll view's own rectangle).
class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
  public:
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    // Velocity kept after one second.
    float decelerationRate = 0.135f;
    UiEvent<Vector2> onValueChanged;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content);
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);
    Scrollbar* verticalScrollbar() const { return verticalScrollbar_.get(); }
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };

    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedOn(int axis);
    void SetNormalizedOn(int axis, float value);
    std::optional<Vector2> ViewportPoint(Vector2 screen) const;
    void UpdateScrollbar(Vector2 offset);
    void Subscribe();
    void Unsubscribe();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Ref<Scrollbar> verticalScrollbar_;
    ListenerId scrollbarListener_ = 0;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Bounds viewBounds_;
    Bounds contentBounds_;
    Bounds prevViewBounds_;
    Bounds prevContentBounds_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};

}  // namespace engine
