#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "store/IOtherShopItemController.h"
#include "store/STRUCT_shopItemProps.h"

// What both ladders' items share: the rung's view and its button's owned, locked, affordable and
// unaffordable looks. Each ladder says where its rung comes from and what buying it does.
class OtherShopItemController : public engine::Component, public Shop::Others::IOtherShopItemController {
  public:
    static constexpr engine::Color kUnlockedButton{65 / 255.f, 201 / 255.f, 77 / 255.f, 1};
    static constexpr engine::Color kOwnedButton{0, 0, 0, 1};
    static constexpr float kUnaffordableAlpha = 0.5f;
    static constexpr engine::Vector2 kPriceBesideIcon{66, 0};

    int itemIndex = 0;
    STRUCT_shopItemProps item;
    engine::Ref<engine::Text> title, price, descripiton;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::GameObject> goldImageOnButton;
    // Its opacity marks whether the balance covers the price.
    engine::Ref<engine::CanvasGroup> buyItem;

    void Init(int itemIndex, const std::string& type, int itemType) override;
    void SetImage() override;
    void SetButtonStatus() override;
    void SetButtonUnlocked() override;
    void SetAsLocked() override;
    void SetAsOwned() override;
    bool GetIsOwned() const override { return item.isOwned; }
    engine::RectTransform* GetTransform() override;
    engine::RectTransform* ButtonPosition() override;

  protected:
    virtual STRUCT_shopItemProps Rung(int position) const = 0;
    virtual int LastOwnedPosition() const = 0;
    virtual std::string Picture(int position) const = 0;
    virtual void Describe(const std::string& vehicleWord) = 0;

    // The rung's gold price left the balance: a button that was not affordable stays inert.
    bool PayForRung() const;
    void SetPriceText(const std::string& text, engine::Vector2 at);
    void MarkAffordability();
};
