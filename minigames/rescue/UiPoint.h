#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

// Where an interface object stands in the world, through the main camera, at depth 0: the
// centre of its rectangle on screen. Objects without a rectangle give their own position.
engine::Vector3 WorldPointOfUi(const engine::GameObject& object);
