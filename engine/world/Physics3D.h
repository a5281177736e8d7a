#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The least of 3D physics: boxes aligned with the world's axes that a ray can hit, and a body
// that takes forces. Nothing collides with anything.
class BoxCollider : public Component {
  public:
    BoxCollider();
    ~BoxCollider() override;

    // Around the object's world position, in world units.
    Vector3 center;
    Vector3 size{1, 1, 1};

    static const std::vector<BoxCollider*>& All();
};

// Moves its object by its velocity each frame; a force changes the velocity by force / mass
// over the frame's time.
class Rigidbody : public Component {
  public:
    float mass = 1;
    Vector3 velocity;

    void AddForce(Vector3 force);

  protected:
    void Update() override;

  private:
    Vector3 force_;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vector3 point;
    float distance = 0;
};

class Physics3D {
  public:
    // The nearest active collider the ray meets within maxDistance; direction need not be unit.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit);
};

}  // namespace engine
