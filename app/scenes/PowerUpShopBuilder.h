#pragma once

namespace engine {
class GameObject;
}

// The power-up shop's page inside the hub's PowerUpShop window: its sections are made from the
// shop's table when its manager starts.
void BuildPowerUpShop(engine::GameObject& canvasRoot);
