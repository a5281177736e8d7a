#pragma once

namespace engine {

// Implemented by a component on an object with a collider to receive the primary pointer's
// presses on that collider. A press sends OnMouseDown; every later frame the pointer stays down
// sends OnMouseDrag; the release sends OnMouseUpAsButton (only when released over the same
// collider) and then OnMouseUp.
class IMouseHandler {
  public:
    virtual ~IMouseHandler() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
};

}  // namespace engine
