/*
 * Registers renderers and produces the order in which the active ones are drawn. DrawOrder builds
 * sort keys from the order kept from the previous call, sorts only if that order no longer holds,
 * then stores the result as the next starting point. Construction and destruction mark the kept
 * list stale, and a changed layer list outdates the layer rank each renderer caches.
 */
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

// The last draw order, kept so that a frame whose renderers kept their layer, order, depth and
// activation sorts nothing: only a check that the kept order still holds.
struct KeptOrder {
    struct Entry {
        int layer;
        int order;
        float depth;
        uint64_t serial;
        Renderer* renderer;
    };
    // Every registered renderer: the active ones in their last order, then the others.
    std::vector<Renderer*> all;
    // A renderer was made or freed since `all` was taken.
    bool membersChanged = true;
    // The layer list at the last draw order. Each change to it raises layersVersion, which makes
    // every cached rank stale at once.
    std::vector<std::string> layers;
    uint64_t layersVersion = 1;
    std::vector<Entry> entries;
    std::vector<Renderer*> inactive;
};

// Never freed, so renderers destroyed at exit still find it.
KeptOrder& Kept() {
    static KeptOrder& kept = *new KeptOrder;
    return kept;
}

// The draw order's rule, on keys worked out once.
bool Before(const KeptOrder::Entry& a, const KeptOrder::Entry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    // Greater depth draws first, so a renderer at z 5 is covered by one at z 1 of the same layer
    // and order.
    if (a.depth != b.depth) return a.depth > b.depth;
    // Serials are unique, so otherwise equal renderers keep creation order even though std::sort
    // is not stable.
    return a.serial < b.serial;
}
}  // namespace

Renderer::Renderer() : serial_(nextSerial++) {
    Registry().Add(this);
    Kept().membersChanged = true;
}

Renderer::~Renderer() {
    Registry().Remove(this);
    Kept().membersChanged = true;
}

int Renderer::LayerRank() const {
    const KeptOrder& kept = Kept();
    // The rank is looked up again only when the layer list or this renderer's layer name has
    // changed, sparing a lookup per renderer per frame.
    if (rankedAt_ != kept.layersVersion || rankedLayer_ != sortingLayerName) {
        layerRank_ = SortingLayer::ValueOf(sortingLayerName);
        rankedLayer_ = sortingLayerName;
        rankedAt_ = kept.layersVersion;
    }
    return layerRank_;
}

float Renderer::SortDepth() const {
    return transform().position().z;
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry().items();
}

bool Renderer::DrawsBefore(const Renderer& a, const Renderer& b) {
    // Ranks are asked for directly, not through LayerRank, whose cache notices a changed layer
    // list only once DrawOrder has run.
    return Before(
        {SortingLayer::ValueOf(a.sortingLayerName), a.sortingOrder, a.SortDepth(), a.serial_, nullptr},
        {SortingLayer::ValueOf(b.sortingLayerName), b.sortingOrder, b.SortDepth(), b.serial_, nullptr});
}

std::vector<Renderer*> Renderer::DrawOrder() {
    KeptOrder& kept = Kept();
    // This must come before the walk below: the kept list may still point at a freed renderer, and
    // lacks new ones.
    if (kept.membersChanged) {
        kept.all = Registry().items();
        kept.membersChanged = false;
    }
    if (kept.layers != SortingLayer::layers()) {
        kept.layers = SortingLayer::layers();
        ++kept.layersVersion;
    }
    kept.entries.clear();
    kept.inactive.clear();
    bool sorted = true;
    for (Renderer* r : kept.all) {
        if (!r->isActiveAndEnabled()) {
            kept.inactive.push_back(r);
            continue;
        }
        kept.entries.push_back({r->LayerRank(), r->sortingOrder, r->SortDepth(), r->serial_, r});
        // Comparing neighbours is enough, since the rule is transitive. Once one pair is out of
        // order the rest need no check.
        if (sorted && kept.entries.size() > 1 &&
            !Before(kept.entries[kept.entries.size() - 2], kept.entries.back()))
            sorted = false;
    }
    if (!sorted) std::sort(kept.entries.begin(), kept.entries.end(), Before);
    std::vector<Renderer*> out;
    out.reserve(kept.entries.size());
    kept.all.clear();
    for (const KeptOrder::Entry& e : kept.entries) {
        out.push_back(e.renderer);
        kept.all.push_back(e.renderer);
    }
    // Inactive renderers stay in the list, so one that is enabled later is found without a change
    // of members.
    kept.all.insert(kept.all.end(), kept.inactive.begin(), kept.inactive.end());
    return out;
}

// Transforms the four corners of the local rectangle and takes their extremes, so the result
// encloses a rotated one: a 2 by 2 square turned 45 degrees about its center gives sides of about
// 2.83.
Rect TransformedBounds(const Component& owner, Vector2 localCenter, Vector2 localSize) {
    const Transform& t = owner.transform();
    // The extremes start inverted so that the first corner replaces all four.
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
