#pragma once

namespace engine {
class GameObject;
}

// The hidden developer window with its two log panes, on a canvas of its own above the game.
void BuildDebugLogWindow(engine::GameObject& keptRoot);
