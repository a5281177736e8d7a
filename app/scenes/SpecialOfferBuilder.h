#pragma once

namespace engine {
class GameObject;
}

// The diamond shop's special-offer box and free-diamond button, wired to the scene's special
// offer; the shop's packs move down under them.
void BuildSpecialOffer(engine::GameObject& canvasRoot);
