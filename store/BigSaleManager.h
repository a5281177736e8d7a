#pragma once

#include "engine/core/Component.h"

// The big sale and the free-upgrade data. So far the calls of the session and the shop; the sale
// is not built yet and never wants to show.
class BigSaleManager : public engine::Component {
  public:
    static inline BigSaleManager* ins = nullptr;

    void LoadFreeUpgradeData() {}
    void SaveFreeUpgradeData() {}
    bool ShouldShowBigSale(int /*carIndex*/) const { return false; }
    void UpdateLastShowTime() {}
    void SetBigSaleWindow(int /*carIndex*/, bool /*isInShop*/) {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
