#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/world/Shape2D.h"

namespace engine {

// A 2D collision area on its object. Colliders need no rigid body: every pair that overlaps
// raises trigger events (when either is a trigger) or collision events on both objects. Its depth
// for point queries is the object's z.
class Collider2D : public Component {
  public:
    ~Collider2D() override;

    Vector2 offset;
    bool isTrigger = false;

    virtual Shape2D WorldShape() const = 0;
    // The same, worked out again only when the collider's own values or the placement of its
    // object or of an ancestor changed since the last call.
    const Shape2D& CurrentWorldShape();
    // Whether CurrentWorldShape would give its last shape without working it out: the
    // collider's values and its object's world pose are those it was worked out from. Asked only
    // of a collider that is active and enabled.
    bool ShapeStands() const { return pose_ && pose_->poseVersion() == shapePose_ && ValuesStand(); }
    // Whether the collider's own values are those the cached shape was worked out from.
    bool ValuesStand() const {
        return Bits(offset.x) == shapeValues_[0] && Bits(offset.y) == shapeValues_[1] &&
               Bits(*own_[0]) == shapeValues_[2] && Bits(*own_[1]) == shapeValues_[3];
    }
    // The bounds of the shape CurrentWorldShape last gave.
    const Rect& currentBounds() const { return bounds_; }
    // Changes each time CurrentWorldShape works the shape out again.
    uint64_t shapeVersion() const { return shapeVersion_; }
    // Changes each time any collider's CurrentWorldShape works its shape out again.
    static uint64_t shapeWorks() { return shapeWorks_; }
    bool OverlapPoint(Vector2 worldPoint) const { return WorldShape().Contains(worldPoint); }
    Rect bounds() const { return WorldShape().Bounds(); }
    float depth() const;
    uint64_t serial() const { return serial_; }

    static const std::vector<Collider2D*>& All();
    // Changes whenever a collider starts or stops being active and enabled, or is freed.
    static uint64_t liveVersion() { return liveVersion_; }

    // Kept by the contact step: the world shape this collider had at step `steppedAt` (0: none
    // to go by, as after its contacts were ended).
    Shape2D steppedShape;
    // The shapeVersion steppedShape was taken at.
    uint64_t steppedVersion = 0;
    uint64_t steppedAt = 0;
    // Its place among the colliders of that step.
    uint32_t steppedIndex = 0;
    // isTrigger as it was when the contacts were last brought up to date.
    bool steppedTrigger = false;

  protected:
    // The collider's own values past offset that WorldShape reads, which the derived class
    // holds; one it does not have points at a 0.
    Collider2D(const float* first, const float* second);
    static constexpr float kNoValue = 0;
    // A collider that stops taking part ends its contacts at once.
    void OnDisable() override;
    void LiveChanged() override;

  private:
    // Their bits: a NaN or a signed zero counts as changed.
    using ShapeValues = std::array<uint32_t, 4>;
    static uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }
    ShapeValues OwnShapeValues() const {
        return {Bits(offset.x), Bits(offset.y), Bits(*own_[0]), Bits(*own_[1])};
    }

    static inline uint64_t liveVersion_ = 0;
    static inline uint64_t shapeWorks_ = 0;
    uint64_t serial_;
    const float* own_[2];
    // Its object's transform, known from the first time it took part, and watched from then.
    const Transform* pose_ = nullptr;
    // What the cached shape was worked out from: the collider's values and the world pose of
    // its object.
    ShapeValues shapeValues_{};
    uint64_t shapePose_ = 0;
    uint64_t shapeVersion_ = 0;
    Shape2D shape_;
    Rect bounds_;
};

}  // namespace engine
