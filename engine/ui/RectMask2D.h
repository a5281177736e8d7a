#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Clips the drawing of everything below it to its rectangle; pointer hits outside it are
// ignored as well (a scroll view's viewport).
class RectMask2D final : public Component {
  public:
    // The intersection, in screen pixels, of every active mask at or above the object.
    static std::optional<Rect> ClipRectFor(const GameObject& object);
};

}  // namespace engine
