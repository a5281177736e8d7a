#include "app/frontend/SceneDrawer.h"

#include "app/frontend/CanvasDrawer.h"
#include "app/frontend/WorldDrawer.h"

namespace frontend {

void SceneDrawer::Draw(DrawList& list) {
    list.Clear();
    WorldDrawer::Draw(list);
    CanvasDrawer::Draw(list);
}

}  // namespace frontend
