#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The big-sale window: one vehicle and more of it free, paid with diamonds or a rewarded ad, or
// declined for the ordinary purchase.
class BigSaleGuiController : public engine::Component {
  public:
    static inline BigSaleGuiController* ins = nullptr;
    static constexpr double kDiamondPrice = 3;

    int CarIndex = 0;
    // The purchase came from the vehicle shop list rather than the quick-buy button.
    bool IsInShop = false;
    engine::Ref<engine::Image> carImage;
    engine::Ref<engine::Text> carName, broochText, message;

    void SetBigSaleWindow(int carIndex, bool isInShop);
    void PurchaseByDiamond();
    void PurchaseByAd();
    void NotPurchase();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Grant();
};
