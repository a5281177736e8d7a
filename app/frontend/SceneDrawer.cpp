#include "app/frontend/SceneDrawer.h"

#include "app/frontend/CanvasDrawer.h"

namespace frontend {

void SceneDrawer::Draw(DrawList& list) {
    list.Clear();
    CanvasDrawer::Draw(list);
}

}  // namespace frontend
