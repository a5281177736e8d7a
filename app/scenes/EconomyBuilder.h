#pragma once

namespace engine {
class GameObject;
}

// The economy's features in the main scene: the tycoon upgrades on the shop's boosters page, the
// boosts tab of time warps, the lucky spin, the UFO bonus and the reward box page, with their
// HUD buttons.
void BuildEconomy(engine::GameObject& canvas);
