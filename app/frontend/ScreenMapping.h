#pragma once

#include "engine/core/Math.h"

namespace frontend {

// Places the logical screen (engine pixels, origin bottom-left) inside an output surface
// (window or renderer pixels, origin top-left) at the largest scale that keeps its shape,
// centred between bars.
class ScreenMapping {
  public:
    ScreenMapping(int logicalWidth, int logicalHeight, int outputWidth, int outputHeight);

    float scale() const { return scale_; }
    // Output position of the logical screen's top-left corner.
    engine::Vector2 offset() const { return offset_; }
    int logicalWidth() const { return logicalWidth_; }
    int logicalHeight() const { return logicalHeight_; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }

    engine::Vector2 ToLogical(engine::Vector2 output) const;
    engine::Vector2 ToOutput(engine::Vector2 logical) const;
    // Output rectangle (x, y of its top-left corner) of a logical one.
    engine::Rect ToOutput(engine::Rect logical) const;

  private:
    int logicalWidth_, logicalHeight_;
    int outputWidth_, outputHeight_;
    float scale_;
    engine::Vector2 offset_;
};

}  // namespace frontend
