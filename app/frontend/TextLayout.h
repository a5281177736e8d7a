#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/frontend/DrawList.h"

namespace frontend {

// A piece of one run on one line, placed in output pixels (top-left of its line box).
struct TextPiece {
    std::string text;
    engine::Color color;
    int sizePixels;
    bool bold;
    bool italic;
    float x, y;
    float width;
};

struct TextExtent {
    float width = 0;
    float lineHeight = 0;
    float ascent = 0;
};

// Breaks a block's runs into lines inside a box and aligns them, with the font measured by
// whatever renderer draws the pieces.
class TextLayout {
  public:
    using Measure =
        std::function<TextExtent(const std::string& text, int sizePixels, bool bold, bool italic)>;

    // box and the result are in output pixels, y down; scale turns logical sizes into pixels.
    static std::vector<TextPiece> Layout(const TextBlock& block, engine::Rect box, float scale,
                                         const Measure& measure);
    static int PixelSize(float logicalSize, float scale);

  private:
    struct Token;
    struct Line;
    static std::vector<Token> Tokenize(const TextBlock& block);
    static std::vector<Line> BreakLines(const std::vector<Token>& tokens, const TextBlock& block, float width,
                                        float scale, const Measure& measure);
};

}  // namespace frontend
