#pragma once

namespace engine {
class GameObject;
}

// The rescue game's whole tree, inactive under the root "MiniGame" until its HUD button enters
// it, and its entry manager's scene values. Build it after the HUD buttons, the windows and the
// unlock popup.
// The root, still inactive.
engine::GameObject* BuildRescueGame(engine::GameObject& playfield, engine::GameObject& canvas);
