#pragma once

#include <functional>
#include <vector>

// The story quiz's event hub. So far the event raised at every player level-up.
class GameEvents {
  public:
    static inline std::vector<std::function<void()>> OnNextLevel;

    static void RaiseOnNextLevel();
};
