#pragma once

namespace engine {
class GameObject;
}

// The auto-merge control: a button at the bottom left of the HUD whose bar shows the run that is
// left. It is placed under the window layers so that every window covers it.
void BuildBoosters(engine::GameObject& canvas);
