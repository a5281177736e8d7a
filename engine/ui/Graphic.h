#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn in a UI rectangle. `color` is the element's own colour; `tint` is what a
// selectable's colour states (or a toggle's check mark) put over it. A renderer draws
// DrawColor() clipped to ScreenClipRect().
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    Color tint = Color::White();
    // Off: drawn and hit whole, whatever rect masks lie above.
    bool maskable = true;

    RectTransform& rectTransform() const;
    Canvas* canvas() const;
    // Colour times tint, alpha times the canvas groups above.
    Color DrawColor() const;
    Color ApplyTint(Color c) const;
    // Rect masks above, in screen pixels; none means unclipped (always, when not maskable).
    std::optional<Rect> ScreenClipRect() const;
    // Inside the rectangle and inside every mask above (canvas groups are the raycaster's).
    bool ContainsScreenPoint(Vector2 screen) const;

  protected:
    Graphic() = default;
};

}  // namespace engine
