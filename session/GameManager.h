#pragma once

#include "engine/core/Component.h"
#include "session/ENUM_raceType.h"

// The session controller. So far only the race in force.
class GameManager : public engine::Component {
  public:
    // Central in the main game; any other value makes the economy use the event catalogue's keys.
    static ENUM_raceType enumRaceType;
};
