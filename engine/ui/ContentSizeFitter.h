#pragma once

#include "engine/core/Component.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to what its content asks (a scroll view's content growing with
// its rows).
class ContentSizeFitter final : public Component {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();
};

}  // namespace engine
