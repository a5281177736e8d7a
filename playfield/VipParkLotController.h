#pragma once

#include "engine/core/Component.h"
#include "engine/world/IMouseHandler.h"

// The VIP slot: a tap offers gold membership.
class VipParkLotController : public engine::Component, public engine::IMouseHandler {
  public:
    int indext = 0;

    void OnMouseUpAsButton() override;
};
