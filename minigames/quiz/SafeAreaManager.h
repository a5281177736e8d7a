#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}  // namespace engine

// Keeps its rectangle's anchors on the screen's safe area, away from notches and rounded
// corners; a changed safe area (rotation, split screen) is applied in the next frame.
class SafeAreaManager : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Rect lastSafeArea;

    void ApplySafeArea();

  protected:
    void Awake() override;
    void Update() override;
};
