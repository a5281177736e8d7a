#include "engine/world/Renderer.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/world/InstanceRegistry.h"
#include "engine/world/SortingLayer.h"

namespace engine {
namespace {
InstanceRegistry<Renderer>& Registry() {
    static InstanceRegistry<Renderer> registry;
    return registry;
}
uint64_t nextSerial = 1;
}  // namespace

Renderer::Renderer() : serial_(nextSerial++) {
    Registry().Add(this);
}

Renderer::~Renderer() {
    Registry().Remove(this);
}

float Renderer::SortDepth() const {
    return transform().position().z;
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry().items();
}

bool Renderer::DrawsBefore(const Renderer& a, const Renderer& b) {
    int layerA = SortingLayer::ValueOf(a.sortingLayerName),
        layerB = SortingLayer::ValueOf(b.sortingLayerName);
    if (layerA != layerB) return layerA < layerB;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    float depthA = a.SortDepth(), depthB = b.SortDepth();
    if (depthA != depthB) return depthA > depthB;
    return a.serial_ < b.serial_;
}

std::vector<Renderer*> Renderer::DrawOrder() {
    std::vector<Renderer*> out;
    for (Renderer* r : Registry().items())
        if (r->isActiveAndEnabled()) out.push_back(r);
    std::sort(out.begin(), out.end(), [](Renderer* a, Renderer* b) { return DrawsBefore(*a, *b); });
    return out;
}

Rect TransformedBounds(const Component& owner, Vector2 localCenter, Vector2 localSize) {
    const Transform& t = owner.transform();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
            Vector3 p =
                t.TransformPoint({localCenter.x + sx * localSize.x, localCenter.y + sy * localSize.y, 0});
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
