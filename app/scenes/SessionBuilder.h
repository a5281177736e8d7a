#pragma once

namespace engine {
class GameObject;
}

// The session's part of the main scene: the session controller, the box maker, the vehicle shop
// (its manager, window and the quick-buy button) and the managers they call that have no scene
// builder of their own yet. The caller builds it inside the scene's build; the session controller
// comes last so that every manager it loads exists before its start.
class SessionBuilder {
  public:
    // UI parts (the shop window, the quick-buy button) go on the canvas.
    static void AddSessionManagers(engine::GameObject& root, engine::GameObject& canvas);
    // Call after every other manager of the scene has been added.
    static void AddGameManager(engine::GameObject& root);
};
