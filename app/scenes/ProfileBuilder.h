#pragma once

namespace engine {
class GameObject;
}

// The player's profile: the country table and atlas, the picture and flag galleries with their
// item templates, and the name window.
void BuildProfile(engine::GameObject& managers);
