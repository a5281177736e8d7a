#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 inParent = localPosition + Rotate(Vector3::Scale(local, localScale), localEulerZ);
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 v = Rotate(inParent - localPosition, -localEulerZ);
    auto safe = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {safe(v.x, localScale.x), safe(v.y, localScale.y), safe(v.z, localScale.z)};
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::eulerZ() const {
    const Transform* p = parent();
    return localEulerZ + (p ? p->eulerZ() : 0.f);
}

void Transform::SetEulerZ(float worldDegrees) {
    const Transform* p = parent();
    localEulerZ = worldDegrees - (p ? p->eulerZ() : 0.f);
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale) : localScale;
}

}  // namespace engine
