#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

// Colour keys and alpha keys over [0, 1], blended linearly; before the first key and after the
// last the end keys hold. Without keys it is opaque white.
class Gradient {
  public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    Color Evaluate(float time) const;

  private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
