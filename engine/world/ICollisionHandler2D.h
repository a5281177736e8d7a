#pragma once

namespace engine {

class Collider2D;
class GameObject;

// One side of a contact between two solid colliders, as seen from the receiving object.
struct Collision2D {
    Collider2D* collider;       // the other object's collider
    Collider2D* otherCollider;  // the receiving object's own collider
};

// Implemented by a component that wants to know when two solid (non-trigger) colliders meet.
class ICollisionHandler2D {
  public:
    virtual ~ICollisionHandler2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

}  // namespace engine
