#pragma once

#include "engine/core/Component.h"

enum class BoxType : int { Item = 0, Timer = 1, Bomb = 2, Trap = 3, Xp = 4, XpTrap = 5 };

// A box fallen into a slot. So far what the controller's touch switch needs of it.
class Box : public engine::Component {
  public:
    BoxType _boxType = BoxType::Item;
    bool _clicked = false;

    void EnableTap(bool active) { _clicked = !active; }
};
