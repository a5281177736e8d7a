#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// Shrinks its rectangle, by a uniform scale, until it fits inside its parent's rectangle with
// `margin` kept free on each side; a panel laid out for a tall phone canvas then keeps its
// proportions and its clearance on a short one. It never enlarges. The fit is kept each frame while
// the object is active.
class FitInParent final : public Component {
  public:
    // Canvas units kept free left and right (x) and above and below (y).
    Vector2 margin{};

    // The scale that fits a rectangle of `size` into `parent` less the margins: 1 at most.
    static float FitScale(Vector2 size, Vector2 parent, Vector2 margin);
    void Fit();

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    // What the last fit was worked out from.
    struct FitKey {
        uint64_t structure = 0;
        uint64_t geometry = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        Vector2 margin{};
        float scaleX = 0;
        float scaleY = 0;
        bool operator==(const FitKey&) const = default;
    };
    RectTransform* own_ = nullptr;
    const RectTransform* parent_ = nullptr;
    bool canvasDriven_ = false;
    bool fitted_ = false;
    FitKey key_;
};

}  // namespace engine
