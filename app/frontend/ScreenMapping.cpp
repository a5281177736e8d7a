/*
 * Fits one screen into another with a single scale and offset, which both directions of conversion
 * share, flipping y through the logical height.
 */
#include "app/frontend/ScreenMapping.h"

#include <algorithm>

namespace frontend {

// Sizes below 1 count as 1, so nothing divides by zero. 1600x900 in 800x600 gives scale 0.5 and
// offset (0, 75).
ScreenMapping::ScreenMapping(int logicalWidth, int logicalHeight, int outputWidth, int outputHeight)
    : logicalWidth_(std::max(1, logicalWidth)),
      logicalHeight_(std::max(1, logicalHeight)),
      outputWidth_(std::max(1, outputWidth)),
      outputHeight_(std::max(1, outputHeight)) {
    float lw = static_cast<float>(logicalWidth_), lh = static_cast<float>(logicalHeight_);
    float ow = static_cast<float>(outputWidth_), oh = static_cast<float>(outputHeight_);
    scale_ = std::min(ow / lw, oh / lh);
    offset_ = {(ow - lw * scale_) / 2, (oh - lh * scale_) / 2};
}

engine::Vector2 ScreenMapping::ToLogical(engine::Vector2 output) const {
    return {(output.x - offset_.x) / scale_,
            static_cast<float>(logicalHeight_) - (output.y - offset_.y) / scale_};
}

engine::Vector2 ScreenMapping::ToOutput(engine::Vector2 logical) const {
    return {offset_.x + logical.x * scale_,
            offset_.y + (static_cast<float>(logicalHeight_) - logical.y) * scale_};
}

// Logical y runs up, so the top edge is yMax.
engine::Rect ScreenMapping::ToOutput(engine::Rect logical) const {
    engine::Vector2 topLeft = ToOutput(engine::Vector2{logical.x, logical.yMax()});
    return {topLeft.x, topLeft.y, logical.width * scale_, logical.height * scale_};
}

}  // namespace frontend
