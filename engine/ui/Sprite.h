#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// A picture by name, shared by UI images and world sprite renderers. Without art a frontend
// draws it as a rounded rectangle in `color` with `label`.
struct Sprite {
    std::string name;
    Vector2 size{100, 100};  // pixels
    Color color = Color::White();
    std::string label;
    float pixelsPerUnit = 100;

    bool operator==(const Sprite&) const = default;
    Vector2 worldSize() const { return pixelsPerUnit > 0 ? size / pixelsPerUnit : Vector2{}; }
};

}  // namespace engine
