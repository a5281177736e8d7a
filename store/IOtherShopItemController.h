#pragma once

#include <string>

namespace engine {
class RectTransform;
}  // namespace engine

namespace Shop::Others {

// One rung's item on the others-shop page.
class IOtherShopItemController {
  public:
    virtual ~IOtherShopItemController() = default;

    // `type` is the vehicle word of the descriptions; `itemType` an ENUM_OtherShopItemType.
    virtual void Init(int itemIndex, const std::string& type, int itemType) = 0;
    virtual void SetImage() = 0;
    virtual void SetButtonStatus() = 0;
    virtual void SetButtonUnlocked() = 0;
    virtual void SetAsLocked() = 0;
    virtual void SetAsOwned() = 0;
    virtual void BuyThisItem() = 0;
    virtual bool GetIsOwned() const = 0;
    virtual engine::RectTransform* GetTransform() = 0;
    // The buy button's rectangle; the guided tour points at it.
    virtual engine::RectTransform* ButtonPosition() = 0;
};

}  // namespace Shop::Others
