#pragma once

#include <utility>
#include <vector>

#include "app/frontend/DrawList.h"

namespace engine {
class Canvas;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace frontend {

struct Picture;

// Adds every canvas's graphics, canvases by sort order and each in hierarchy order: images as
// their picture where the picture table has one, else rounded rectangles in their colour with their sprite's
// label unless a text of their own names them (plain rectangles without a sprite), texts line by line as the
// UI laid them out. Canvas-group alpha and rect masks are applied; inactive objects and disabled graphics are
// not drawn. Particle systems on UI objects are drawn over their canvas's batch, in screen pixels.
class CanvasDrawer {
  public:
    static void Draw(DrawList& list);
    // The playing particle systems under a canvas, with the canvas that draws them.
    static std::vector<std::pair<engine::Canvas*, engine::ParticleSystem*>> UiParticles();

  private:
    static void DrawImage(DrawList& list, const engine::Image& image);
    static void DrawPicture(DrawList& list, const engine::Image& image, const Picture& picture);
    static void DrawText(DrawList& list, const engine::Text& text);
    static void DrawParticles(DrawList& list, const engine::ParticleSystem& system, float scale);
    static std::vector<TextBlock> TextLines(const engine::Text& text);
};

}  // namespace frontend
