#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

// Where an interface object stands in the world, through the main camera, at depth 0: the
// centre of its rectangle on screen. Objects without a rectangle give their own position.
engine::Vector3 WorldPointOfUi(const engine::GameObject& object);

// A sorting order counted from the order of the root canvas above the object: the rescue game's
// layers (the captain, the tool, its windows) keep their places inside the game's own band, which
// lies under the main game's canvas.
int OrderFromRootCanvas(const engine::GameObject& object, int order);
