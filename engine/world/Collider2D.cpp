#include "engine/world/Collider2D.h"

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

Collider2D::Collider2D() : serial_(nextSerial++) {
    Registry().Add(this);
    WorldSystems::EnsureInstalled();
}

Collider2D::~Collider2D() {
    Registry().Remove(this);
    Physics2D::ForgetContacts(*this);
}

const std::vector<Collider2D*>& Collider2D::All() {
    return Registry().items();
}

float Collider2D::depth() const {
    return transform().position().z;
}

void Collider2D::OnDisable() {
    Physics2D::EndContacts(*this);
}

}  // namespace engine
