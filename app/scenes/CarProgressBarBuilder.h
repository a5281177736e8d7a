#pragma once

namespace engine {
class GameObject;
}
class CarProgressManager;

// The vehicle progress bar over the canvas: the pictures of the top unlocked level and the next,
// the bar with its percentage and level text, the shine shown when full and the upgrade
// animation whose end event the bar waits for. The manager gets it as its ProgressBar.
void BuildCarProgressBar(engine::GameObject& canvas, CarProgressManager& manager);
