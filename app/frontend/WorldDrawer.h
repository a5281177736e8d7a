#pragma once

#include "app/frontend/DrawList.h"
#include "engine/core/Math.h"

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
// a main camera the world is not drawn. The world is drawn in two passes: everything under the
// UI, and the renderers of the over-UI sorting layer after the canvases.
class WorldDrawer {
  public:
    enum class Pass { UnderUi, OverUi };
    static void Draw(DrawList& list, Pass pass = Pass::UnderUi);

  private:
    static int ArcStart();
    static int ArcEnd();
    static void DrawWedge(DrawList& list, const engine::SpriteRenderer& sprite, engine::Rect rect);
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
