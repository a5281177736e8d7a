#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, set by code or by pressing and dragging along the
// slider. The fill rectangle (or, for a filled Image on it, its fill amount) and the handle
// follow the value. onValueChanged is sent only when the value really changes.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    SliderDirection direction = SliderDirection::LeftToRight;
    UiEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    float value() const { return value_; }
    float normalizedValue() const;
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    void SetNormalizedValue(float value);
    void SetFillRect(RectTransform* rect);
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData&) override {}

  private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void MoveTo(Vector2 screen);
    int axisIndex() const;
    bool reversed() const;

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace engine
