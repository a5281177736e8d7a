#pragma once

#include <optional>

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

    // The sprite's size in local units (pixels / pixels per unit); zero without a sprite.
    Vector2 LocalSize() const;
    Rect bounds() const override;
};

}  // namespace engine
