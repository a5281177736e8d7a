#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position (with depth in z), rotation about z in degrees, and scale, relative to the parent.
// The world position, rotation and scale are kept once worked out: a change of the local values
// or of the parent marks them stale here and below, so an object whose chain did not move costs
// nothing to ask.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 value);
    float localEulerZ() const { return localEulerZ_; }
    void SetLocalEulerZ(float degrees);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(Vector3 value);

    Vector3 position() const { return World().position; }
    // The world depth alone, as position().z gives it; a stale pose is not worked out for it, as
    // depth depends only on the depths and depth scales up the chain.
    float positionZ() const { return worldStale_ ? WalkPositionZ() : world_.position.z; }
    void SetPosition(Vector3 world);
    float eulerZ() const { return World().eulerZ; }
    void SetEulerZ(float worldDegrees);
    // SetPosition to (x, y) at the current world depth, then SetEulerZ, in one step: what a
    // vehicle moving along a path writes every frame.
    void SetPlanarPose(Vector2 world, float worldDegrees);
    Vector3 lossyScale() const { return World().lossyScale; }
    // Changes whenever the world pose was worked out again, so what is derived from it (a
    // collider's shape) knows when to follow.
    uint64_t poseVersion() const { return worldStale_ ? World().version : world_.version; }
    // A watched transform counts in watchedMoves() each time its kept world pose goes stale: as
    // long as that count stands, no watched transform's poseVersion() has moved since it was last
    // asked.
    void Watch() { watched_ = true; }
    static uint64_t watchedMoves() { return watchedMoves_; }

    Vector3 TransformPoint(Vector3 local) const {
        return !worldStale_ && world_.identity ? Vector3{} + local : WalkTransformPoint(local);
    }
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Called by the object when it moves to another parent or becomes a root.
    void ParentChanged() { Invalidate(); }

  private:
    struct WorldPose {
        Vector3 position;
        float eulerZ = 0;
        Vector3 lossyScale;
        uint64_t version = 0;
        // This transform and every one above it change nothing: positions of +0, no turn, scales
        // of 1. Points then pass through them as they are (a -0 coming out as +0 on the way up).
        bool identity = false;
    };

    bool LocalIsIdentity() const;
    float WalkPositionZ() const;
    Vector3 WalkTransformPoint(Vector3 local) const;
    // v scaled and turned by the local scale and turn, as one level of TransformPoint does.
    Vector3 ScaleAndTurn(Vector3 v) const;

    const WorldPose& World() const;
    // Marks the world pose stale here and in every descendant. A stale transform's descendants
    // are all stale already (a pose is worked out parent first), so the walk stops at one.
    void Invalidate();

    GameObject& owner_;
    Vector3 localPosition_{};
    float localEulerZ_ = 0;
    Vector3 localScale_{1, 1, 1};
    mutable WorldPose world_;
    mutable bool worldStale_ = true;
    bool watched_ = false;
    static inline uint64_t watchedMoves_ = 0;
    // The cosine and sine of localEulerZ_, kept from the first turn that needed them.
    mutable bool turnStale_ = true;
    mutable float turnCos_ = 1, turnSin_ = 0;
};

}  // namespace engine
