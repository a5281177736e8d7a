#pragma once

namespace engine {
class GameObject;
}

// The scene effects' templates, anchors and booster label on the scene's ParticleManager. Build
// it after the board, the HUD and the windows, which it takes its anchors from.
void BuildSceneEffects(engine::GameObject& playfield, engine::GameObject& canvas);
