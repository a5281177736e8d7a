/*
 * Lists every collider for as long as it exists and caches its world shape. CurrentWorldShape
 * rebuilds shape and bounds only when the value bits or the pose version differ, and raises the
 * counters by which callers notice.
 */
#include "engine/world/Collider2D.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/world/InstanceRegistry.h"
#include "engine/world/Physics2D.h"
#include "engine/world/WorldSystems.h"

namespace engine {
namespace {
InstanceRegistry<Collider2D>& Registry() {
    static InstanceRegistry<Collider2D> registry;
    return registry;
}
uint64_t nextSerial = 1;
}  // namespace

// own_ only stores addresses here; the derived class's members are not yet constructed, so they
// must not be read.
Collider2D::Collider2D(const float* first, const float* second) : serial_(nextSerial++), own_{first, second} {
    Registry().Add(this);
    WorldSystems::EnsureInstalled();
}

Collider2D::~Collider2D() {
    Registry().Remove(this);
    ++liveVersion_;
    Physics2D::ForgetContacts(*this);
}

const std::vector<Collider2D*>& Collider2D::All() {
    return Registry().items();
}

float Collider2D::depth() const {
    return transform().position().z;
}

const Shape2D& Collider2D::CurrentWorldShape() {
    const ShapeValues values = OwnShapeValues();
    const uint64_t pose = transform().poseVersion();
    if (pose != shapePose_ || values != shapeValues_) {
        shape_ = WorldShape();
        bounds_ = shape_.Bounds();
        shapeValues_ = values;
        shapePose_ = pose;
        ++shapeVersion_;
        ++shapeWorks_;
    }
    return shape_;
}

void Collider2D::LiveChanged() {
    transform().Watch();
    // From here ShapeStands has a pose to compare; before the first call it answers false.
    pose_ = &transform();
    ++liveVersion_;
}

void Collider2D::OnDisable() {
    Physics2D::EndContacts(*this);
}

}  // namespace engine
