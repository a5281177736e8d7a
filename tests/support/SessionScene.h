#pragma once

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

class GameManager;

namespace test {

// The managers of a main scene on a small board: every session manager, the catalogue and level
// tables as shipped, and a lot of `slots` slots in one row (plus a VIP slot when asked). The
// tutorial is past its box gate. Components named in `leaveOut` (by class name) are not made,
// as when a scene lacks them.
struct SessionSceneOptions {
    int slots = 6;
    bool vipSlot = false;
    bool gameManager = true;
    std::set<std::string> leaveOut;
};

class SessionScene {
  public:
    explicit SessionScene(TestWorld& world, SessionSceneOptions options = {});

    // The board is built half a second after the first frame.
    void WaitForBoard();
    GameManager* game = nullptr;
    engine::GameObject* managers = nullptr;

  private:
    template <class T>
    T* Add(const char* name);

    TestWorld& world_;
    SessionSceneOptions options_;
};

}  // namespace test
