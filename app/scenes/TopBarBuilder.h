#pragma once

namespace engine {
class GameObject;
}

// The top bar across the main canvas: level and experience, coins and income, diamonds,
// gold, and the message strip.
void BuildTopBar(engine::GameObject& canvas);
