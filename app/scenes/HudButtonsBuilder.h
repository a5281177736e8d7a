#pragma once

namespace engine {
class GameObject;
}

// The HUD's window buttons, in a row under the top bar and a row above the bottom bar, with their
// badges and the badge controller. Built after the shop button and before the windows.
void BuildHudButtons(engine::GameObject& canvas);
