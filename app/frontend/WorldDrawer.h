#pragma once

#include "app/frontend/DrawList.h"

namespace engine {
class Camera;
class ParticleSystem;
class SkeletonAnimation;
class SpriteRenderer;
class WorldText;
}  // namespace engine

namespace frontend {

// Adds the world's renderers, back to front (sorting layer, order, then depth), as the main
// camera shows them on the logical screen: sprites as rounded rectangles with their label,
// world texts, particles as dots and skeletons as a figure named by their animation. Without
// a main camera the world is not drawn.
class WorldDrawer {
  public:
    static void Draw(DrawList& list);

  private:
    static void DrawSprite(DrawList& list, const engine::SpriteRenderer& sprite, const engine::Camera& camera,
                           float pixelsPerUnit);
    static void DrawText(DrawList& list, const engine::WorldText& text, const engine::Camera& camera,
                         float pixelsPerUnit);
    static void DrawParticles(DrawList& list, const engine::ParticleSystem& system,
                              const engine::Camera& camera, float pixelsPerUnit);
    static void DrawSkeleton(DrawList& list, engine::SkeletonAnimation& skeleton,
                             const engine::Camera& camera, float pixelsPerUnit);
};

}  // namespace frontend
