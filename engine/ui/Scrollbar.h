#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, BottomToTop };

// A position 0..1 along a track with a handle `size` (0..1) of its length; the handle
// rectangle's anchors follow. Pressing or dragging on the track centres the handle there.
class Scrollbar final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    float size() const { return size_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    void SetSize(float size);
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData&) override {}

  private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void MoveTo(Vector2 screen);

    float value_ = 0;
    float size_ = 0.2f;
    Ref<RectTransform> handleRect_;
};

}  // namespace engine
