#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class HudEvenetHandler : public engine::Component {
  public:
    static inline HudEvenetHandler* ins = nullptr;

    bool openWindow = false;
    bool byOtherPage = false;
    engine::Ref<engine::GameObject> DiamondShopWindow;

    engine::Routine OpenLoginWarning();
    void OpenDiamondShop(bool byOther);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
