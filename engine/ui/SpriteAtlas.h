#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace engine {

// Sprites by name. A name that was never added answers a placeholder whose colour is derived
// from the name, so the same missing sprite always looks the same.
class SpriteAtlas {
  public:
    explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Adds or replaces the sprite of the same name.
    void Add(Sprite sprite);
    bool Contains(std::string_view spriteName) const;
    const Sprite& GetSprite(std::string_view spriteName) const;
    size_t spriteCount() const { return sprites_.size(); }

    // The atlas of that name, made on first use; "" is the default atlas.
    static SpriteAtlas& Named(std::string_view atlasName);
    // The sprite from whichever atlas holds it (in atlas-name order), else a placeholder.
    static const Sprite& Find(std::string_view spriteName);
    // Whether any atlas holds the name (Find answers a placeholder otherwise).
    static bool Known(std::string_view spriteName);
    static Sprite Placeholder(std::string_view spriteName);
    // Drops every atlas; sprites are assets, so only tests and tools call this.
    static void ClearAll();

  private:
    std::string name_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    mutable std::map<std::string, Sprite, std::less<>> placeholders_;
};

}  // namespace engine
