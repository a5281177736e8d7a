#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace frontend {

enum class FillMethod { Full, Horizontal, Vertical, Radial90, Radial180, Radial360 };

// How much of a shape shows: a bar grown from one edge, or a pie swept about a corner, an
// edge's middle or the centre. Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 and Radial360
// 0 bottom, 1 left/right, 2 top, 3 right/left (as the engine's filled image numbers them).
struct ShapeFill {
    FillMethod method = FillMethod::Full;
    float amount = 1;
    int origin = 0;
    bool clockwise = true;
    bool operator==(const ShapeFill&) const = default;
};

// A rounded rectangle in logical screen pixels (origin bottom-left), the stand-in for any art.
struct RectShape {
    engine::Rect rect;
    engine::Color color;
    float cornerRadius = 0;
    // Counter-clockwise about the rectangle's centre.
    float rotationDegrees = 0;
    std::optional<engine::Color> outline;
    float outlineWidth = 0;
    ShapeFill fill;
    std::string label;
    engine::Color labelColor = engine::Color::White();
    // Share of the shape's height the label may take.
    float labelHeightShare = 0.38f;
    // A colour picture (text of the picture font) drawn in place of the shape: as large as fits
    // the rectangle with its own proportions, turned, mirrored when flipX, tinted by color.
    std::string picture;
    // A run-time bitmap (engine::Bitmaps) of that name and version stretched over the rectangle,
    // tinted by color.
    std::string bitmap;
    uint64_t bitmapVersion = 0;
    bool flipX = false;
    // Only the corners outside the rectangle's inscribed rounded shape are filled.
    bool roundHole = false;
    bool operator==(const RectShape&) const = default;
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextRun {
    std::string text;
    engine::Color color = engine::Color::Black();
    // Logical pixels.
    float size = 32;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// Runs laid out in reading order inside rect; a run may hold line breaks.
struct TextBlock {
    engine::Rect rect;
    std::vector<TextRun> runs;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;
    bool operator==(const TextBlock&) const = default;
};

struct DrawCommand {
    std::variant<RectShape, TextBlock> item;
    std::optional<engine::Rect> clip;
    // Name of the object that asked for it.
    std::string source;

    const RectShape* shape() const { return std::get_if<RectShape>(&item); }
    const TextBlock* text() const { return std::get_if<TextBlock>(&item); }
    bool operator==(const DrawCommand&) const = default;
};

// One frame's drawing, back to front, free of any renderer.
class DrawList {
  public:
    void AddRect(RectShape shape, std::string source = {});
    void AddText(TextBlock text, std::string source = {});
    // Commands added until the matching PopClip are cut to rect (within any outer clip).
    void PushClip(engine::Rect rect);
    void PopClip();
    void Clear();

    const std::vector<DrawCommand>& commands() const { return commands_; }
    size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }
    // Whether both draw the same picture: the same background and commands.
    bool SameDrawing(const DrawList& other) const;

    engine::Color background{0.12f, 0.13f, 0.16f, 1};

  private:
    void Add(DrawCommand command);

    std::vector<DrawCommand> commands_;
    std::vector<engine::Rect> clips_;
};

// White on dark fills, near-black on light ones.
engine::Color ContrastingLabelColor(engine::Color fill);
engine::Rect Intersect(engine::Rect a, engine::Rect b);

}  // namespace frontend
