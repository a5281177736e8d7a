#pragma once

#include "engine/core/GameObject.h"
#include "minigames/rescue/Parking.h"

namespace test {

// The rescue game's controller on `object`: the game counts as open while the object is active.
// It waits for a level to be chosen, so it starts none on its own.
inline Parking* RescueController(engine::GameObject& object) {
    auto* parking = object.AddComponent<Parking>();
    parking->useMapForStart = true;
    return parking;
}

}  // namespace test
