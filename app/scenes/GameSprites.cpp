#include "app/scenes/GameSprites.h"

#include "engine/ui/SpriteAtlas.h"

namespace {

void Add(const char* name, engine::Color color, const char* label, engine::Vector2 size = {100, 100}) {
    engine::SpriteAtlas::Named("ui").Add({name, size, color, label});
}

}  // namespace

void GameSprites::RegisterAll() {
    Add("coin", {1, 0.82f, 0.15f, 1}, "$");
    Add("diamond", {0.35f, 0.8f, 1, 1}, "<>");
    Add("gold", {0.93f, 0.6f, 0.15f, 1}, "Au");
}
