#pragma once

#include "app/scenes/RescueBuilder.h"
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

// The rescue game as the scene builds it, still inactive, set to start level 1 at once when
// entered and without its own guide: for tests of the board itself.
inline engine::GameObject* RescueGameWithoutMap(engine::GameObject& playfield, engine::GameObject& canvas) {
    engine::GameObject* root = BuildRescueGame(playfield, canvas);
    if (auto* parking = root->GetComponent<Parking>()) parking->useMapForStart = false;
    if (engine::GameObject* guide = root->FindChild("MiniGameCanvas/Tutorial")) guide->SetActive(false);
    return root;
}

}  // namespace test
