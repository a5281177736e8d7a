#pragma once

#include <optional>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A UI picture: a sprite (or a plain rectangle without one) in its rectangle, tinted by
// `color`. Filled images show only fillAmount of it: from the left (fillOrigin 0) or right (1)
// for Horizontal, bottom (0) or top (1) for Vertical, and for Radial360 a sweep starting at
// the bottom (0), right (1), top (2) or left (3), clockwise unless told otherwise.
class Image final : public Graphic {
  public:
    std::optional<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Drawn as the corners of its rectangle outside the largest rounded shape inside it (a
    // circle in a square): the edge of a round hole, as a spotlight's.
    bool roundHole = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    float alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // The sprite of that name from the atlases (a placeholder when none has it).
    void SetSprite(std::string_view spriteName);
    void SetNativeSize();
    Vector2 preferredSize() const;

    // Where the picture is drawn in screen pixels: the rectangle, or with preserveAspect the
    // largest centred part of it with the sprite's proportions.
    Rect DrawRect() const;
    // The visible part of DrawRect() for horizontal and vertical fills; the whole of it for
    // other types (a renderer draws the radial sweep itself).
    Rect FilledRect() const;

  private:
    float fillAmount_ = 1;
};

}  // namespace engine
