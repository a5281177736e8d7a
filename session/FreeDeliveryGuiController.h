#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

// The free-delivery window: the box value and its video button.
class FreeDeliveryGuiController : public engine::Component {
  public:
    engine::Ref<engine::Text> deliveryCoin;

    void SetUiPage(double coin);
    void AdsButton();
    void CloseFreeDeliveryPage();
};
