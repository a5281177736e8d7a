#pragma once

#include "session/ENUM_raceType.h"

namespace engine {
class GameObject;
}

// The event race's manager. In the main scene with its icon on the main page (under the right-hand
// column of offer buttons, hidden until an event is live), whose button enters the event; in the
// event scene with the button that leads back to the main scene.
void BuildEvent(engine::GameObject& canvas, engine::GameObject& managers, ENUM_raceType race);
// Call once the windows and the game-server client exist: the reward window's place and prize,
// its button, the game-server reference, the "NEW EVENT" popup's button and, in the event scene,
// the exit window's leave button.
void BuildEventResult(engine::GameObject& canvas, engine::GameObject& managers, ENUM_raceType race);
