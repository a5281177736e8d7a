#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

// Moves the splash page's parts for tablet-like and very tall screens, once, on creation. Both
// fixes apply when both screen classes hold.
class SplashResizer : public engine::Component {
  public:
    static constexpr float kTabletBarDrop = 80;
    static constexpr float kTabletSliderHeightCut = 23;
    static constexpr engine::Vector2 kTabletLogoShift{-153, 57};
    static constexpr float kTabletLogoScale = 0.8f;
    static constexpr float kTabletImageDrop = 85;
    static constexpr float kTallImageDrop = 60;
    static constexpr float kTallGradientY = 0.8f;

    engine::Ref<engine::RectTransform> loadingBar;
    engine::Ref<engine::RectTransform> slider;
    engine::Ref<engine::RectTransform> logo;
    engine::Ref<engine::RectTransform> splashImage;
    // Optional.
    engine::Ref<engine::GameObject> backGradient;

  protected:
    void Awake() override;

  private:
    void FitTablet();
    void FitTallScreen();
};
