#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Scripted pointer gestures on world objects, found by path ("Board/Lot/Slot4/Car"). They are
// played as ordinary pointer input through the main camera, one phase per frame, so the UI and
// the world see them as a player's touches. Gestures asked for while one is playing follow it.
class WorldGestures {
  public:
    // Press in the next free frame, release in the frame after. False (with a warning) when the
    // object is not found, or there is no main camera.
    static bool Tap(std::string_view path);
    // Press on the object, `moveFrames` frames of movement ending at worldTarget, then release
    // there.
    static bool Drag(std::string_view path, Vector3 worldTarget, int moveFrames = 10);
    static bool DragTo(std::string_view path, std::string_view targetPath, int moveFrames = 10);
    // The same gesture between two screen points (interface objects are found on screen).
    static void DragOnScreen(Vector2 from, Vector2 to, int moveFrames = 10);
    static bool busy();

    // Where a gesture on the object lands: the centre of its collider, else of its renderer, else
    // its position.
    static Vector3 AimPoint(const GameObject& object);
    // Hands the events due in the next frame to the input queue; runs at the end of every frame.
    static void QueueDue();
    static void Reset();
};

}  // namespace engine
