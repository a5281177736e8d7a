#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class InGameNotification : public engine::Component {
  public:
    static inline InGameNotification* ins = nullptr;

    engine::Ref<engine::GameObject> shopFreeTag;

    void ShowShopFreeTag();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
