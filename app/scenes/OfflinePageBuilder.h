#pragma once

namespace engine {
class GameObject;
}

// The offline-earnings page under the canvas, hidden; the HUD manager, when there is one, gets
// its reference. The page object is named "OfflineEarningPage".
void BuildOfflineEarningPage(engine::GameObject& canvasRoot);
