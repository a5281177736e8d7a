#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// One laid-out line: its runs, its size, and its top-left corner relative to the top-left of
// the text's rectangle (y grows downwards).
struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
    float height = 0;
    Vector2 offset;
};

struct TextLayout {
    int fontSize = 0;
    std::vector<TextLine> lines;
    Vector2 size;
    bool truncated = false;
};

// A UI text. `text` may hold rich-text tags (see RichText); plainText() is what it reads as.
// Layout() wraps and aligns it in its rectangle, in canvas units, with the font size best fit
// chooses; run colours there are the element's own, before tint and canvas-group alpha
// (Graphic::ApplyTint gives the colour to draw).
class Text final : public Graphic {
  public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool outline = false;
    Color outlineColor{0, 0, 0, 0.5f};
    Vector2 outlineDistance{1, -1};
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vector2 shadowDistance{1, -1};

    std::string plainText() const;
    std::vector<TextRun> Runs() const;
    // fontSize, or with best fit the largest size in [min, max] at which the text fits.
    int resolvedFontSize() const;
    TextLayout Layout() const;
    float preferredWidth() const;
    float preferredHeight() const;

    static TextLayout LayoutRuns(const std::vector<TextRun>& runs, int fontSize, Vector2 box,
                                 TextAnchor alignment, HorizontalWrapMode horizontal,
                                 VerticalWrapMode vertical);
};

}  // namespace engine
