#include "minigames/rescue/MergeItem.h"

#include <numeric>

#include "engine/core/Random.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "minigames/rescue/Parking.h"

namespace {
constexpr int kRestOrder = 100;
}  // namespace

void MergeItem::Awake() {
    _sp = gameObject().GetComponent<engine::SpriteRenderer>();
    _boxCollider2D = gameObject().GetComponent<engine::BoxCollider2D>();
}

void MergeItem::Start() {
    if (_sp) _sp->sortingOrder = kRestOrder;
    SetSprite(false);
}

void MergeItem::SetSprite(bool /*useFx*/) {
    if (!_sp) _sp = gameObject().GetComponent<engine::SpriteRenderer>();
    if (_sp && Parking::Instance) _sp->sprite = Parking::Instance->GetLevelSprite(Level);
}

void MergeItem::SpecificLevel(int level, bool useFx) {
    Level = level;
    SetSprite(useFx);
}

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
    const int total = std::accumulate(chances.begin(), chances.end(), 0);
    Level = LevelForDraw(chances, engine::Random::Range(1, total));
    SetSprite(useFx);
}

void MergeItem::EnableDrag(bool active) {
    if (!_boxCollider2D) _boxCollider2D = gameObject().GetComponent<engine::BoxCollider2D>();
    const bool running = Parking::Instance && Parking::Instance->GetGameState() == GameState::Running;
    if (_boxCollider2D) _boxCollider2D->SetEnabled(active && running);
}

bool MergeItem::CanDrag() const {
    return _boxCollider2D && _boxCollider2D->enabled();
}
