#pragma once

#include "app/frontend/DrawList.h"

namespace frontend {

// One frame of the loaded scenes as a DrawList: the world as the main camera shows it, then
// the canvases over it by sort order.
class SceneDrawer {
  public:
    static void Draw(DrawList& list);
};

}  // namespace frontend
