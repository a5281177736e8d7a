#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Places the active children of its object (those not ignoring layout), top-left anchored.
// The rebuild runs at the end of every frame and on LayoutRebuilder's demand.
class LayoutGroup : public Component {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sizes and positions the children in this object's current rectangle.
    virtual void SetLayout() = 0;
    virtual float MinSize(Axis axis) const = 0;
    virtual float PreferredSize(Axis axis) const = 0;
    virtual float FlexibleSize(Axis axis) const = 0;

    std::vector<RectTransform*> LayoutChildren() const;

  protected:
    LayoutGroup() = default;
    RectTransform& rect() const { return RectTransform::Require(gameObject()); }
    // 0 at the left or top, 1 at the right or bottom.
    float AlignmentOnAxis(Axis axis) const;
    // Where content of this size (padding excluded) starts from the left or top edge.
    float StartOffset(Axis axis, float requiredSpaceWithoutPadding) const;
    // Places the child `position` from the left or top edge, sized when a size is given.
    static void SetChildAlongAxis(RectTransform& child, Axis axis, float position,
                                  std::optional<float> size = {});
};

}  // namespace engine
