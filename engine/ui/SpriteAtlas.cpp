#include "engine/ui/SpriteAtlas.h"

#include <cmath>
#include <cstdint>

namespace engine {
namespace {
std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>>& Atlases() {
    // Atlases are held by pointer in a node-based map, so adding another leaves references from
    // Named valid. std::less<> allows lookup by string_view without building a string.
    static std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>> atlases;
    return atlases;
}

uint32_t HashName(std::string_view name) {
    uint32_t h = 2166136261u;
    // 32-bit FNV-1a. Reading bytes as unsigned keeps the hash, and so the colour, the same whether
    // or not plain char is signed.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

Color FromHue(float hue, float saturation, float value) {
    // With hue 90, saturation 0.55 and value 0.85, c is 0.4675, x half of that and m 0.3825, which
    // gives about (0.616, 0.85, 0.383).
    float c = value * saturation;
    float x = c * (1 - std::fabs(std::fmod(hue / 60.f, 2.f) - 1));
    float m = value - c;
    float r = 0, g = 0, b = 0;
    if (hue < 60)
        r = c, g = x;
    else if (hue < 120)
        r = x, g = c;
    else if (hue < 180)
        g = c, b = x;
    else if (hue < 240)
        g = x, b = c;
    else if (hue < 300)
        r = x, b = c;
    else
        r = c, b = x;
    return {r + m, g + m, b + m, 1};
}
}  // namespace

void SpriteAtlas::Add(Sprite sprite) {
    std::string key = sprite.name;
    // The real sprite takes over from here, and references to the old placeholder dangle.
    placeholders_.erase(key);
    sprites_[key] = std::move(sprite);
}

bool SpriteAtlas::Contains(std::string_view spriteName) const {
    return sprites_.find(spriteName) != sprites_.end();
}

const Sprite& SpriteAtlas::GetSprite(std::string_view spriteName) const {
    if (auto it = sprites_.find(spriteName); it != sprites_.end()) return it->second;
    auto it = placeholders_.find(spriteName);
    if (it == placeholders_.end())
        it = placeholders_.emplace(std::string(spriteName), Placeholder(spriteName)).first;
    return it->second;
}

SpriteAtlas& SpriteAtlas::Named(std::string_view atlasName) {
    auto& atlases = Atlases();
    auto it = atlases.find(atlasName);
    if (it == atlases.end())
        it = atlases.emplace(std::string(atlasName), std::make_unique<SpriteAtlas>(std::string(atlasName)))
                 .first;
    return *it->second;
}

const Sprite& SpriteAtlas::Find(std::string_view spriteName) {
    for (auto& [name, atlas] : Atlases())
        if (atlas->Contains(spriteName)) return atlas->GetSprite(spriteName);
    return Named("").GetSprite(spriteName);
}

bool SpriteAtlas::Known(std::string_view spriteName) {
    for (auto& [name, atlas] : Atlases())
        if (atlas->Contains(spriteName)) return true;
    return false;
}

Sprite SpriteAtlas::Placeholder(std::string_view spriteName) {
    float hue = static_cast<float>(HashName(spriteName) % 360u);
    return Sprite{std::string(spriteName), {100, 100}, FromHue(hue, 0.55f, 0.85f), std::string(spriteName)};
}

void SpriteAtlas::ClearAll() {
    // Ends the life of every atlas and sprite, so references obtained earlier must not be used
    // again.
    Atlases().clear();
}

}  // namespace engine
