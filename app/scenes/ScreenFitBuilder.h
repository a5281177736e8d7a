#pragma once

namespace engine {
class GameObject;
}

// Screen fitting: the safe-area panel, the camera fitter with its anchors, the letterbox bars and
// the background grid behind the board. Build it once the camera, the board and the HUD exist.
void BuildScreenFitting(engine::GameObject& playfield, engine::GameObject& canvas);
