#pragma once

namespace engine {
class GameObject;
}

// The privacy-consent page on its own canvas, shown at start until the player has consented.
void BuildConsentPage(engine::GameObject& canvas);
