#include "engine/world/WorldText.h"

namespace engine {
namespace {
// Average advance of a glyph relative to the line height, for a sans-serif face.
constexpr float kGlyphAdvance = 0.6f;
}  // namespace

Rect WorldText::bounds() const {
    const float width = kGlyphAdvance * size * static_cast<float>(text.size());
    return TransformedBounds(*this,
                             {endsAtObject     ? -width / 2
                              : startsAtObject ? width / 2
                                               : 0,
                              0},
                             {width, size});
}

}  // namespace engine
