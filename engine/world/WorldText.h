#pragma once

#include <string>

#include "engine/world/Renderer.h"

namespace engine {

// A line of text standing in the world (a number plate, a floating coin amount), centred on its
// object, or ending or starting at it.
class WorldText : public Renderer {
  public:
    std::string text;
    // Line height in local units.
    float size = 0.25f;
    Color color = Color::White();
    bool endsAtObject = false;
    bool startsAtObject = false;

    Rect bounds() const override;
};

}  // namespace engine
