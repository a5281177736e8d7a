/*
 * Casts rays against a registry of live boxes and moves bodies by their accumulated forces. Boxes
 * enter the registry when constructed and leave it when destroyed, and a raycast walks that list,
 * cutting the ray against each box one axis at a time and keeping the nearest entry.
 */
#include "engine/world/Physics3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/world/InstanceRegistry.h"

namespace engine {
namespace {
InstanceRegistry<BoxCollider>& Registry() {
    static InstanceRegistry<BoxCollider> registry;
    return registry;
}

// The entry distance of the ray into the slab [low, high] along one axis, and its exit.
bool Slab(float origin, float direction, float low, float high, float& enter, float& exit) {
    // A ray parallel to the slab would divide by nearly zero; it either stays inside for its whole
    // length or never enters.
    if (std::fabs(direction) < 1e-9f) return origin >= low && origin <= high;
    float t1 = (low - origin) / direction;
    float t2 = (high - origin) / direction;
    // A negative direction meets the high side first. From 5 along -1, the slab [1, 2] gives 4 and
    // 3, swapped to enter at 3 and exit at 4.
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    return enter <= exit;
}
}  // namespace

BoxCollider::BoxCollider() {
    Registry().Add(this);
}

BoxCollider::~BoxCollider() {
    Registry().Remove(this);
}

const std::vector<BoxCollider*>& BoxCollider::All() {
    return Registry().items();
}

void Rigidbody::AddForce(Vector3 force) {
    force_ = force_ + force;
}

void Rigidbody::Update() {
    const float dt = static_cast<float>(Time::deltaTime);
    // Velocity changes before the move, so a force acts in the same frame: force 10, mass 2 and dt
    // 0.1 add 0.5 to the velocity and 0.05 to the position. A mass of zero or less ignores forces.
    if (mass > 0) velocity = velocity + force_ * (dt / mass);
    force_ = {};
    transform().SetPosition(transform().position() + velocity * dt);
}

bool Physics3D::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) {
    const float length =
        std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // The negated comparison also turns away a NaN distance.
    if (length <= 0 || !(maxDistance >= 0)) return false;
    const Vector3 unit = direction / length;
    bool found = false;
    float nearest = std::numeric_limits<float>::infinity();
    for (BoxCollider* box : BoxCollider::All()) {
        if (box->destroyed() || !box->isActiveAndEnabled()) continue;
        const Vector3 c = box->transform().position() + box->center;
        const Vector3 half = box->size / 2;
        // The three slabs narrow this one interval in turn. Starting it at 0 ignores boxes behind
        // the origin and gives distance 0 when the ray starts inside one.
        float enter = 0, exit = maxDistance;
        if (!Slab(origin.x, unit.x, c.x - half.x, c.x + half.x, enter, exit) ||
            !Slab(origin.y, unit.y, c.y - half.y, c.y + half.y, enter, exit) ||
            !Slab(origin.z, unit.z, c.z - half.z, c.z + half.z, enter, exit) || enter >= nearest)
            continue;
        nearest = enter;
        found = true;
        hit = {box, origin + unit * enter, enter};
    }
    return found;
}

}  // namespace engine
