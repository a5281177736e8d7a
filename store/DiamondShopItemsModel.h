#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The view of one diamond pack on the diamond shop page, made from the page's item template.
class DiamondShopItemsModel : public engine::Component {
  public:
    // The item's position on the page, as decimal text; its buy button reads it back.
    engine::Ref<engine::Text> id;
    // The struck-through old price.
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> newprice;
    engine::Ref<engine::Text> discount;
    engine::Ref<engine::Text> diamondCount;
    engine::Ref<engine::Image> itemSprite;
    engine::Ref<engine::Button> buyButton;
};
