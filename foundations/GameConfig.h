#pragma once

#include "engine/core/Component.h"

class GameConfig : public engine::Component {
  public:
    static inline GameConfig* Ins = nullptr;

    bool isGetCarbuttonByGem = false;
    // Seconds between two free videos of the shop.
    int videoInShopTime = 300;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
