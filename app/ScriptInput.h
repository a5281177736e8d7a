#pragma once

#include <string>

#include "engine/core/Math.h"

// Where a script's pointer and key commands go. The UI event system and the world colliders
// turn taps and drags on named objects into pointer events by overriding Tap and Drag; until
// then they are logged as not available. Back queues the back key, which works already.
class ScriptInput {
  public:
    virtual ~ScriptInput() = default;

    virtual void Tap(const std::string& objectPath);
    // toWorld in world units.
    virtual void Drag(const std::string& objectPath, engine::Vector2 toWorld);
    virtual void Drag(const std::string& objectPath, const std::string& targetPath);
    // A finger pressed at one screen point (pixels) and moved to another, wherever they are.
    virtual void Swipe(engine::Vector2 fromScreen, engine::Vector2 toScreen);
    // Taps a text field and types into it, as a player with a keyboard.
    virtual void Type(const std::string& objectPath, const std::string& text);
    virtual void Back();
    // Called before every frame, so a gesture can spread its pointer events over frames.
    virtual void BeforeFrame() {}
};
