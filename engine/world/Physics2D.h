#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

// Point queries over the enabled colliders of active objects, and the per-frame contact step
// that raises trigger and collision events.
class Physics2D {
  public:
    static constexpr int kAllLayers = -1;
    // Every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    // Whether trigger colliders answer point queries.
    static inline bool queriesHitTriggers = true;

    // The collider with the lowest depth (z) that contains point, on a layer of layerMask and with
    // minDepth <= z <= maxDepth; null when none does.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers,
                                    float minDepth = -kNoLimit, float maxDepth = kNoLimit);
    // Every such collider, by increasing depth (creation order among equal depths).
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = kDefaultRaycastLayers,
                                                    float minDepth = -kNoLimit, float maxDepth = kNoLimit);

    // Finds the pairs that began or stopped overlapping since the last step and tells both
    // objects: exits first, then enters. Run once a frame after everything has moved.
    static void StepContacts();
    // Ends the contacts of a collider that is being disabled, telling both sides.
    static void EndContacts(Collider2D& collider);
    // Drops a freed collider's contacts without events.
    static void ForgetContacts(const Collider2D& collider);
    static size_t contactCount();
    static bool AreTouching(const Collider2D& a, const Collider2D& b);

    static void Reset();
};

}  // namespace engine
