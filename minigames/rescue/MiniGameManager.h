#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MiniGameManager : public engine::Component {
  public:
    static inline MiniGameManager* ins = nullptr;

    engine::Ref<engine::GameObject> miniGameBoard;

    static bool IsInMiniGame();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
