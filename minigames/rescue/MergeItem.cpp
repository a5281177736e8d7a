/*
 * Holds a board item's level and keeps its sprite, shine and drag permission in step with it.
 * LevelUp, SpecificLevel and RandomLevel each set `Level` and then call SetSprite, which also
 * updates the board's highest level; code that writes `Level` directly must call it too. Whether
 * the item can be dragged is not stored apart: it is the enabled flag of its box collider.
 */
#include "minigames/rescue/MergeItem.h"

#include <numeric>

#include "engine/core/Random.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "minigames/rescue/Drag.h"
#include "minigames/rescue/Parking.h"

namespace {
constexpr engine::Color kDark{0.5f, 0.5f, 0.5f, 1};
}  // namespace

// Fetches just the references still empty, so methods called before Awake can use it as well.
void MergeItem::Take() {
    if (!_sp) _sp = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!_boxCollider2D) _boxCollider2D = gameObject().GetComponent<engine::BoxCollider2D>();
    if (!_drag) _drag = gameObject().GetComponent<Drag>();
}

void MergeItem::Awake() {
    Take();
}

void MergeItem::Start() {
    Take();
    if (_sp) _sp->sortingOrder = kRestOrder;
    SetSprite(false);
}

void MergeItem::SetSprite(bool useFx) {
    Take();
    Parking* parking = Parking::Instance;
    if (_sp && parking) _sp->sprite = parking->GetLevelSprite(Level);
    if (parking && Level >= kShineFromLevel) {
        if (parking->highestMergeItemLevel < Level) {
            // Stored before HighestItemShine is called, because Shine compares the item's level
            // with this field.
            parking->highestMergeItemLevel = Level;
            parking->HighestItemShine(false);
        } else if (parking->highestMergeItemLevel == Level) {
            parking->HighestItemShine(true);
        }
    }
    if (useFx && mergeFx) {
        engine::GameObject* fx = engine::GameObject::Instantiate(mergeFx, &gameObject());
        fx->transform().SetLocalPosition({0, 0, 0});
        engine::GameObject::Destroy(fx, kMergeFxSeconds);
    }
}

void MergeItem::LevelUp() {
    Level += 1;
    SetSprite(true);
}

void MergeItem::SpecificLevel(int level, bool useFx) {
    Level = level;
    SetSprite(useFx);
}

// Adds up the chances until the sum reaches the draw. With 50, 30, 15, 5, draws 1 to 50 give level
// 0, 51 to 80 level 1, 81 to 95 level 2 and higher ones level 3. Draws must start at 1, or a first
// chance of 0 could still be picked. An empty list gives 0.
int MergeItem::LevelForDraw(const std::vector<int>& chances, int draw) {
    int bound = 0;
    for (size_t level = 0; level + 1 < chances.size(); ++level) {
        bound += chances[level];
        if (draw <= bound) return static_cast<int>(level);
    }
    return chances.empty() ? 0 : static_cast<int>(chances.size()) - 1;
}

void MergeItem::RandomLevel(bool useFx) {
    const std::vector<int> chances =
        Parking::Instance ? Parking::Instance->config.lvChance : std::vector<int>{50, 30, 15, 5};
    // Drawing against the sum means the chances need not add up to 100.
    const int total = std::accumulate(chances.begin(), chances.end(), 0);
    Level = LevelForDraw(chances, engine::Random::Range(1, total));
    SetSprite(useFx);
}

void MergeItem::EnableDrag(bool active) {
    Take();
    const bool running = Parking::Instance && Parking::Instance->GetGameState() == GameState::Running;
    // Outside a running level even `active` = true switches the collider off, so callers must
    // enable dragging again once the level runs.
    if (_boxCollider2D) _boxCollider2D->SetEnabled(active && running);
}

bool MergeItem::CanDrag() const {
    return _boxCollider2D && _boxCollider2D->enabled();
}

Drag* MergeItem::GetDrag() const {
    // Being const, it cannot store the result, so it searches each time until Take has run.
    return _drag ? _drag.get() : gameObject().GetComponent<Drag>();
}

void MergeItem::ChangeSortOrder(int order) {
    Take();
    if (_sp) _sp->sortingOrder = order;
}

int MergeItem::SortOrder() const {
    return _sp ? _sp->sortingOrder : 0;
}

void MergeItem::DarkenSprite(bool dark) {
    Take();
    if (_sp) _sp->color = dark ? kDark : engine::Color::White();
}

bool MergeItem::Darkened() const {
    return _sp && _sp->color == kDark;
}

void MergeItem::Shine(bool active) {
    if (!shineFx) return;
    // Only an item at the board's highest level can light up; passing false turns the effect off
    // at any level.
    const bool top = Parking::Instance && Level == Parking::Instance->highestMergeItemLevel;
    shineFx->SetActive(active && top);
}
