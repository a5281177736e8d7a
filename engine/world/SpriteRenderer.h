#pragma once

#include <optional>

#include "engine/world/Material.h"
#include "engine/world/Renderer.h"
#include "engine/world/SpriteRef.h"

namespace engine {

// Draws a sprite centred on its object, tinted by color. Without a sprite it draws nothing.
class SpriteRenderer : public Renderer {
  public:
    std::optional<SpriteRef> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // Values of its drawing: "_Arc1" and "_Arc2" (degrees) turn it into a disc with the sector
    // from _Arc1 clockwise to 360 - _Arc2, counted from the top, left showing.
    Material material;

    // The sprite's size in local units (pixels / pixels per unit); zero without a sprite.
    Vector2 LocalSize() const;
    Rect bounds() const override;
};

}  // namespace engine
