#pragma once

#include "app/ScriptInput.h"

// Script input played through the game's own input paths: UI objects are clicked through the
// UI event system, world objects get pointer gestures on their colliders.
class GameScriptInput final : public ScriptInput {
  public:
    void Tap(const std::string& objectPath) override;
    void Type(const std::string& objectPath, const std::string& text) override;
    void Drag(const std::string& objectPath, engine::Vector2 toWorld) override;
    void Drag(const std::string& objectPath, const std::string& targetPath) override;
    void Swipe(engine::Vector2 fromScreen, engine::Vector2 toScreen) override;
};
