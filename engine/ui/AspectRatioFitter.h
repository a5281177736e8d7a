#pragma once

#include "engine/core/Component.h"

namespace engine {

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

// Keeps its rectangle at `aspectRatio` (width / height): one side follows the other, or the
// rectangle fits inside or covers its parent, centred. Kept each frame while active.
class AspectRatioFitter final : public Component {
  public:
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;

    void SetAspectRatio(float ratio);
    void Fit();

  protected:
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace engine
