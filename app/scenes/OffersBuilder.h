#pragma once

namespace engine {
class GameObject;
}

// The timed offers: the limited-time offer's handler and its page, and the big-sale window.
void BuildOffers(engine::GameObject& canvasRoot);
