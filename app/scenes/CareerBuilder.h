#pragma once

namespace engine {
class GameObject;
}

// The career page inside the hub's profile window (the name row, the statistics, glory and
// settings tabs), and the recovery request window's address field and buttons; their managers
// go under `managers`. Runs after the windows are built.
void BuildCareer(engine::GameObject& managers);
