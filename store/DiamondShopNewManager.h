#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "store/DiamondShopUtilities.h"

class DiamondShopNewHud;

// Hands the diamond shop page its catalogue: the API client's `GemShop` packs.
class DiamondShopNewManager : public engine::Component {
  public:
    static inline DiamondShopNewManager* ins = nullptr;

    DiamondShopResult diamondShopResult;
    engine::Ref<DiamondShopNewHud> diamondHud;
    bool resultLoaded = false;

    void LoadData();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
};
