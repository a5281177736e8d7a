#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class GameObject;

enum class Axis { Horizontal = 0, Vertical = 1 };

inline float& AxisOf(Vector2& v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}
inline float AxisOf(const Vector2& v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}

// The rectangle of a UI object: anchors as fractions of the parent's rectangle, a pivot as a
// fraction of its own, the pivot's offset from the anchor point, and the size beyond the
// anchors' span.
//
// The anchored position is authoritative. Transform.localPosition (x, y) is derived from it
// against the parent's rectangle and kept in step; a value written straight into the
// Transform (or through Transform::SetPosition) is taken over as the new anchored position
// at the next read. Scale, rotation and depth (z) stay in the Transform.
//
// Spaces: rect() is the object's own space with the pivot at the origin; rectInParent() is
// the parent's space; world space under a root canvas is screen pixels (origin bottom-left),
// and canvasRect() is in the canvas's units (screen pixels divided by its scale factor).
class RectTransform final : public Component {
  public:
    // A new object with a rectangle, under parent (or at the scene's root).
    static RectTransform* Create(std::string name, GameObject* parent = nullptr);
    // The object's rectangle, added when it has none.
    static RectTransform& Require(GameObject& object);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    // The edges relative to the anchors; moving one edge keeps the other in place.
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at the parent's corners and no offsets: fills the parent.
    void StretchToParent();

    Rect rect() const;
    Vector2 size() const;
    // Own rectangle in the parent's space, before this object's scale and rotation.
    Rect rectInParent() const;
    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 value);
    Vector3 position() const;
    void SetPosition(Vector3 world);

    // Corners in world space (screen pixels): bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    Rect screenRect() const;
    Rect canvasRect() const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // The screen point in rect() space; none when the rectangle is scaled flat.
    std::optional<Vector2> ScreenPointToLocalPoint(Vector2 screen) const;

    RectTransform* parentRectTransform() const;
    // Counts changes of any rectangle's size, anchors or pivot: a rectangle no canvas drives keeps
    // its size while this count, GameObject::structureVersion and the screen's size stay the same.
    static uint64_t geometryVersion() { return geometryVersion_; }
    // Brings the Transform's local position in line with the anchored position; SyncChain does the
    // same for every rectangle above first, as world-space reads need.
    void Sync() const;
    void SyncChain() const;

  protected:
    bool takesPartInLayout() const override { return true; }

  private:
    friend class Canvas;

    // Any rectangle's size, anchors or pivot changed: every cached rectangle is out of date and
    // the next layout pass runs.
    static void NoteGeometryChange();
    // This one's position changed: a layout group above places it again at the next pass.
    void NotePositionChange() const;
    bool CachedRectValid() const;
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;
    void TakeOverTransform() const;
    void WriteTransform() const;
    bool Degenerate() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{};
    mutable Vector2 written_{};
    mutable bool initialised_ = false;
    Canvas* drivingCanvas_ = nullptr;
    mutable Rect cachedRect_{};
    mutable uint64_t cachedGeometry_ = 0;
    mutable uint64_t cachedStructure_ = 0;
    mutable int cachedScreenWidth_ = 0;
    mutable int cachedScreenHeight_ = 0;
    static inline uint64_t geometryVersion_ = 1;
};

}  // namespace engine
