#pragma once

namespace engine {

class Collider2D;

// Implemented by a component that wants to know when a trigger area starts or stops overlapping
// a collider of its object. `other` is the collider of the other object.
class ITriggerHandler2D {
  public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

}  // namespace engine
