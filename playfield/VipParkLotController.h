#pragma once

#include "engine/core/Component.h"

// The VIP slot, where the membership box lands.
class VipParkLotController : public engine::Component {
  public:
    int indext = 0;
};
