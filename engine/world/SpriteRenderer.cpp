/*
 * Turns a sprite's pixel size into local units, from which TransformedBounds makes the world
 * rectangle.
 */
#include "engine/world/SpriteRenderer.h"

namespace engine {

Vector2 SpriteRenderer::LocalSize() const {
    if (!sprite || sprite->pixelsPerUnit <= 0) return {};
    return sprite->size / sprite->pixelsPerUnit;
}

Rect SpriteRenderer::bounds() const {
    return TransformedBounds(*this, {}, LocalSize());
}

}  // namespace engine
