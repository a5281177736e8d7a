/*
 * Shows a long list with few cells by re-using them as a ScrollRect moves its content. ReloadData
 * sizes the content, grows the pool and forgets what the cells show; Refresh then finds the first
 * index in view and has Place move and refill the cells whose index changed. Refresh goes back to
 * ReloadData when the pool is too small. cells_ and shown_ run in parallel by slot, with -1 for a
 * slot that shows nothing.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

ScrollRect* RecyclingList::scroll() const {
    return gameObject().GetComponent<ScrollRect>();
}

void RecyclingList::SetItemCount(int count) {
    itemCount_ = std::max(0, count);
    ReloadData();
}

int RecyclingList::PoolSizeWanted() const {
    ScrollRect* s = scroll();
    if (!s || Step() <= 0) return 0;
    float view = s->viewport()->size().y;
    // The extra row covers a view that starts partway into a cell: 250 high with a step of 100
    // gives 3 + 1 = 4, and scrolled by 60 it spans 60 to 310, touching rows 0 to 3.
    int inView = static_cast<int>(std::ceil(view / Step())) + 1;
    return std::min(itemCount_, std::max(1, inView));
}

void RecyclingList::ReloadData() {
    ScrollRect* s = scroll();
    RectTransform* content = s ? s->content() : nullptr;
    if (!content) return;
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // No gap follows the last cell: three steps of 110 with spacing 10 make 320.
    float height = itemCount_ > 0 ? static_cast<float>(itemCount_) * Step() - spacing : 0;
    content->SetSizeWithCurrentAnchors(Axis::Vertical, height);
    size_t wanted = static_cast<size_t>(PoolSizeWanted());
    while (cells_.size() < wanted) {
        GameObject* cell = GameObject::Instantiate(cellPrefab, &content->gameObject());
        RectTransform::Require(*cell);
        cells_.emplace_back(cell);
        shown_.push_back(-1);
    }
    // -1 equals no index, so Place refills even a cell whose index stays the same.
    std::fill(shown_.begin(), shown_.end(), -1);
    Refresh();
}

// Each index i in view sits in cell i % pool, so scrolling by one row refills one cell.
void RecyclingList::Refresh() {
    ScrollRect* s = scroll();
    RectTransform* content = s ? s->content() : nullptr;
    if (!content) return;
    std::erase_if(cells_, [](const Ref<GameObject>& c) { return !c || c->destroyed(); });
    shown_.resize(cells_.size(), -1);
    if (cells_.size() < static_cast<size_t>(PoolSizeWanted())) return ReloadData();
    int pool = static_cast<int>(cells_.size());
    if (pool == 0) return;
    int first = Step() > 0 ? static_cast<int>(std::floor(content->anchoredPosition().y / Step())) : 0;
    // Pulling the list below its top gives a negative row, raised to 0. At the other end 10 items
    // in 4 cells stop at first = 6, which keeps the whole pool in use.
    first = std::clamp(first, 0, std::max(0, itemCount_ - pool));
    std::vector<bool> used(cells_.size(), false);
    for (int index = first; index < std::min(itemCount_, first + pool); ++index) {
        used[static_cast<size_t>(index % pool)] = true;
        Place(static_cast<size_t>(index % pool), index);
    }
    for (size_t slot = 0; slot < cells_.size(); ++slot) {
        if (used[slot]) continue;
        shown_[slot] = -1;
        if (cells_[slot]->activeSelf()) cells_[slot]->SetActive(false);
    }
}

void RecyclingList::Place(size_t slot, int index) {
    GameObject* cell = cells_[slot].get();
    if (!cell->activeSelf()) cell->SetActive(true);
    if (shown_[slot] == index) return;
    // Recorded before fillCell runs, so IndexOfCell already gives the new index inside the
    // callback.
    shown_[slot] = index;
    RectTransform& rt = RectTransform::Require(*cell);
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta(cellSize);
    rt.SetAnchoredPosition({0, -static_cast<float>(index) * Step()});
    if (fillCell) fillCell(*cell, index);
}

std::vector<GameObject*> RecyclingList::cells() const {
    std::vector<GameObject*> out;
    for (auto& c : cells_)
        if (c) out.push_back(c.get());
    return out;
}

int RecyclingList::IndexOfCell(const GameObject* cell) const {
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].get() == cell) return cells_[i]->activeSelf() ? shown_[i] : -1;
    return -1;
}

}  // namespace engine
