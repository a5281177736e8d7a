#pragma once

#include "engine/core/Component.h"

class GameConfig : public engine::Component {
  public:
    static inline GameConfig* Ins = nullptr;

    bool isGetCarbuttonByGem = false;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
