#pragma once

#include <SDL.h>

#include <vector>

#include "app/frontend/DrawList.h"

namespace frontend {

// Where two frames' drawings differ on an output of width x height pixels: the pixel areas of
// the commands only one of them holds, merged where they meet. Commands both hold keep their
// pixels outside those areas as long as they are drawn in the same order; when they are not,
// or the background changed, or the areas cover most of the output, the answer is the whole
// output. Bounds are each command's pixels as drawn (SdlRenderer::Bounds), in list order.
class ChangedArea {
  public:
    static std::vector<SDL_Rect> Between(const DrawList& before,
                                         const std::vector<engine::Rect>& beforeBounds, const DrawList& now,
                                         const std::vector<engine::Rect>& nowBounds, int width, int height);
};

}  // namespace frontend
