#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// What a world renderer needs of a sprite asset: a placeholder has no art, only a name, a size in
// pixels, a colour and a short label to draw in its place.
struct SpriteRef {
    std::string name;
    Vector2 size;
    Color color;
    std::string label;
    float pixelsPerUnit = 100;
};

}  // namespace engine
