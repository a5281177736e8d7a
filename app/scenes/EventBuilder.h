#pragma once

namespace engine {
class GameObject;
}

// The event race in the main scene: its manager, the bundle loader and the bundle manager, and
// the icon that enters the event; the icon stands under the right-hand column of offer buttons,
// hidden until an event is live.
void BuildEvent(engine::GameObject& canvas, engine::GameObject& managers);
