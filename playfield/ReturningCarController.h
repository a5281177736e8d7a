#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Flies copies of a vehicle over the board. So far only the end point of a recall flight.
class ReturningCarController : public engine::Component {
  public:
    engine::Vector3 slotPosition;
};
