#include "engine/core/Transform.h"

#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
uint64_t lastPoseVersion = 0;

Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

uint32_t Bits(float value) {
    return std::bit_cast<uint32_t>(value);
}

// Stores value in field; true when that changed its bits (a NaN or a signed zero shows in the
// world pose too).
bool Store(float& field, float value) {
    const bool changed = Bits(field) != Bits(value);
    field = value;
    return changed;
}

bool Store(Vector3& field, Vector3 value) {
    const bool changed = ((Bits(field.x) ^ Bits(value.x)) | (Bits(field.y) ^ Bits(value.y)) |
                          (Bits(field.z) ^ Bits(value.z))) != 0;
    field = value;
    return changed;
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(Vector3 value) {
    if (Store(localPosition_, value)) Invalidate();
}

void Transform::SetLocalEulerZ(float degrees) {
    if (!Store(localEulerZ_, degrees)) return;
    turnStale_ = true;
    Invalidate();
}

void Transform::SetLocalScale(Vector3 value) {
    if (Store(localScale_, value)) Invalidate();
}

void Transform::Invalidate() {
    if (worldStale_) return;
    worldStale_ = true;
    if (watched_) ++watchedMoves_;
    for (size_t i = 0; i < owner_.childCount(); ++i) owner_.GetChild(i)->transform().Invalidate();
}

bool Transform::LocalIsIdentity() const {
    const auto positive0 = [](float v) { return std::bit_cast<uint32_t>(v) == 0; };
    return positive0(localPosition_.x) && positive0(localPosition_.y) && positive0(localPosition_.z) &&
           localEulerZ_ == 0 && localScale_.x == 1 && localScale_.y == 1 && localScale_.z == 1;
}

const Transform::WorldPose& Transform::World() const {
    if (!worldStale_) return world_;
    const Transform* p = parent();
    if (p) {
        const WorldPose& above = p->World();
        world_.position = p->TransformPoint(localPosition_);
        world_.eulerZ = localEulerZ_ + above.eulerZ;
        world_.lossyScale = Vector3::Scale(above.lossyScale, localScale_);
        world_.identity = above.identity && LocalIsIdentity();
    } else {
        world_.position = localPosition_;
        world_.eulerZ = localEulerZ_;
        world_.lossyScale = localScale_;
        world_.identity = LocalIsIdentity();
    }
    world_.version = ++lastPoseVersion;
    worldStale_ = false;
    return world_;
}

float Transform::WalkPositionZ() const {
    float z = localPosition_.z;
    for (const Transform* p = parent(); p; p = p->parent()) {
        // Each level of a chain that changes nothing adds +0 to the depth scaled by 1.
        if (!p->worldStale_ && p->world_.identity) return 0.f + z;
        z = p->localPosition_.z + z * p->localScale_.z;
    }
    return z;
}

Vector3 Transform::ScaleAndTurn(Vector3 local) const {
    const Vector3 v = Vector3::Scale(local, localScale_);
    if (localEulerZ_ == 0) return v;
    if (turnStale_) {
        // As Rotate works them out.
        turnCos_ = std::cos(localEulerZ_ * kDeg2Rad);
        turnSin_ = std::sin(localEulerZ_ * kDeg2Rad);
        turnStale_ = false;
    }
    return {v.x * turnCos_ - v.y * turnSin_, v.x * turnSin_ + v.y * turnCos_, v.z};
}

// A chain that changes nothing is passed at once where its pose is known: each of its levels
// would add +0 to a point scaled by 1 and not turned, which leaves it as one addition of +0 does.
// The pose is worked out first, once for a chain that stays put, so that such a chain is known.
Vector3 Transform::WalkTransformPoint(Vector3 local) const {
    if (worldStale_) World();
    Vector3 v = local;
    for (const Transform* t = this; t; t = t->parent()) {
        if (!t->worldStale_ && t->world_.identity) return Vector3{} + v;
        v = t->localPosition_ + t->ScaleAndTurn(v);
    }
    return v;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    if (worldStale_) World();
    // Taking +0 away, not turning and dividing by 1 at every level gives the point back as it is.
    if (!worldStale_ && world_.identity) return world;
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 v = Rotate(inParent - localPosition_, -localEulerZ_);
    // A division by 1 gives the dividend bit for bit, and most scales are 1.
    auto safe = [](float a, float b) { return b == 1 ? a : b == 0 ? 0.f : a / b; };
    return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetEulerZ(float worldDegrees) {
    const Transform* p = parent();
    SetLocalEulerZ(worldDegrees - (p ? p->eulerZ() : 0.f));
}

void Transform::SetPlanarPose(Vector2 world, float worldDegrees) {
    const Transform* p = parent();
    bool moved = false, turned = false;
    if (p && !p->worldStale_ && p->world_.identity) {
        // Under a chain that changes nothing the depth is +0 plus the local one, and a point goes
        // down it as it is: what positionZ and InverseTransformPoint give there.
        moved = Store(localPosition_, {world.x, world.y, 0.f + localPosition_.z});
        turned = Store(localEulerZ_, worldDegrees - p->world_.eulerZ);
    } else {
        const Vector3 at{world.x, world.y, positionZ()};
        moved = Store(localPosition_, p ? p->InverseTransformPoint(at) : at);
        turned = Store(localEulerZ_, worldDegrees - (p ? p->eulerZ() : 0.f));
    }
    if (turned) turnStale_ = true;
    if (moved || turned) Invalidate();
}

}  // namespace engine
