#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position (with depth in z), rotation about z in degrees, and scale, relative to the parent.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vector3 localPosition{};
    float localEulerZ = 0;
    Vector3 localScale{1, 1, 1};

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float eulerZ() const;
    void SetEulerZ(float worldDegrees);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

  private:
    GameObject& owner_;
};

}  // namespace engine
