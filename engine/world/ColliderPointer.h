#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

// Turns the primary pointer's events of each frame into mouse events on colliders
// (see IMouseHandler), through the main camera. Delivery does not look at the UI: the game
// decides itself whether a world tap counts while a window is open. Colliders on the
// "Ignore Raycast" layer are never hit, nor triggers while Physics2D::queriesHitTriggers is off.
class ColliderPointer {
  public:
    // Runs in the input phase of every frame.
    static void ProcessFrame();
    // The topmost collider at a world point: lowest depth, then the higher sorting layer and order of
    // its object's renderer, then the one made last.
    static Collider2D* Pick(Vector2 worldPoint);
    // The collider pressed by the pointer that is still held, if any.
    static Collider2D* pressed();
    static void Reset();
};

}  // namespace engine
