#pragma once

namespace engine {
class GameObject;
}

// The one-time offer's manager and its page, hidden until a push message asks for the offer.
void BuildOneTimeOffer(engine::GameObject& canvasRoot);
