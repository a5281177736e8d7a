/*
 * Rebuilds the list from empty in painting order: the world under the UI, the canvases, the world
 * over it.
 */
#include "app/frontend/SceneDrawer.h"

#include "app/frontend/CanvasDrawer.h"
#include "app/frontend/WorldDrawer.h"

namespace frontend {

void SceneDrawer::Draw(DrawList& list) {
    list.Clear();
    WorldDrawer::Draw(list, WorldDrawer::Pass::UnderUi);
    CanvasDrawer::Draw(list);
    WorldDrawer::Draw(list, WorldDrawer::Pass::OverUi);
}

}  // namespace frontend
