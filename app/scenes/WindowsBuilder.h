#pragma once

namespace engine {
class GameObject;
}

// The window hub and its windows, the input gate and back key, the congratulation page, the
// speed booster's button and window, the sound manager and the effect players.
void BuildWindows(engine::GameObject& canvasRoot);
