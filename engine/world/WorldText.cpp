#include "engine/world/WorldText.h"

namespace engine {
namespace {
// Average advance of a glyph relative to the line height, for a sans-serif face.
constexpr float kGlyphAdvance = 0.6f;
}  // namespace

Rect WorldText::bounds() const {
    return TransformedBounds(*this, {}, {kGlyphAdvance * size * static_cast<float>(text.size()), size});
}

}  // namespace engine
