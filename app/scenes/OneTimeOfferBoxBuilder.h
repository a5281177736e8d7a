#pragma once

namespace engine {
class GameObject;
}

// The one-time offer box's manager, its pack table and its popup templates (tall and wide
// screens), popups opening over the full pages.
void BuildOneTimeOfferBox(engine::GameObject& canvasRoot);
