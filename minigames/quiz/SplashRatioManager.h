#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
}  // namespace engine

// Keeps an image's shape equal to its picture's through an aspect-ratio fitter.
class SplashRatioManager : public engine::Component {
  public:
    engine::Ref<engine::Image> img;

    void ScaleTheBackground();

  protected:
    void Start() override;
};
