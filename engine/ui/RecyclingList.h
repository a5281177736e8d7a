#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class ScrollRect;

// A long vertical list drawn with a fixed pool of cells, placed on the object of a
// ScrollRect that has its content and viewport. Only the cells that can be in view exist;
// while the list scrolls, a cell that leaves the view is moved to the index coming in and
// filled again by fillCell(cell object, index). Index 0 is at the top.
class RecyclingList final : public Component {
  public:
    Prefab cellPrefab;
    Vector2 cellSize{100, 100};
    float spacing = 0;
    std::function<void(GameObject& cell, int index)> fillCell;

    int itemCount() const { return itemCount_; }
    // Sets the number of items and rebuilds: content height, pool, every cell filled anew.
    void SetItemCount(int count);
    void ReloadData();
    // Moves cells to the indexes now in view; runs every frame after scrolling.
    void Refresh();

    std::vector<GameObject*> cells() const;
    // The index a cell shows, -1 for a cell not in use.
    int IndexOfCell(const GameObject* cell) const;

  protected:
    void LateUpdate() override { Refresh(); }

  private:
    ScrollRect* scroll() const;
    int PoolSizeWanted() const;
    void Place(size_t slot, int index);
    float Step() const { return cellSize.y + spacing; }

    int itemCount_ = 0;
    std::vector<Ref<GameObject>> cells_;
    std::vector<int> shown_;
};

}  // namespace engine
