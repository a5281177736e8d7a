#pragma once

namespace engine {
class GameObject;
}

// The event race's manager and its icon on the main page: the icon stands under the right-hand
// column of offer buttons, hidden until an event is live.
void BuildEvent(engine::GameObject& canvas, engine::GameObject& managers);
