/*
 * Lines children up along one axis and fits each to the group's extent across it. Calc totals the
 * children's minimum, preferred and flexible sizes; SetAlongAxis compares those totals with the
 * actual size to shrink children towards their minimum or share out a surplus. Widths are set
 * before heights are asked for, as a child's height may depend on its width.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace engine {

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child,
                                                                                   Axis axis) const {
    Sizes s;
    // A size the group does not control is taken as it stands, as both minimum and preferred, so
    // it is not squeezed.
    if (!Controls(axis)) {
        s.min = s.preferred = AxisOf(child.size(), axis);
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (Expands(axis)) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Calc(Axis axis) const {
    float pad = Padding(axis);
    Sizes total{pad, pad, 0};
    auto children = LayoutChildren();
    bool across = AlongOtherAxis(axis);
    for (RectTransform* child : children) {
        Sizes s = ChildSizes(*child, axis);
        if (across) {
            total.min = std::max(total.min, s.min + pad);
            total.preferred = std::max(total.preferred, s.preferred + pad);
            total.flexible = std::max(total.flexible, s.flexible);
        } else {
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        }
    }
    // The loop added a spacing after each child; the last has no gap behind it.
    if (!across && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.min, total.preferred);
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    SetAlongAxis(Axis::Horizontal);
    SetAlongAxis(Axis::Vertical);
}

void HorizontalOrVerticalLayoutGroup::SetAlongAxis(Axis axis) {
    float size = AxisOf(rect().size(), axis);
    bool control = Controls(axis);
    float alignment = AlignmentOnAxis(axis);
    auto children = LayoutChildren();
    if (AlongOtherAxis(axis)) {
        float inner = size - Padding(axis);
        for (RectTransform* child : children) {
            Sizes s = ChildSizes(*child, axis);
            // With size 220 and padding 20, a child preferring 80 gets 80, or 200 if flexible. It
            // gets its minimum even when that exceeds the inner size.
            float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float inCell = (required - AxisOf(child->size(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + inCell);
            }
        }
        return;
    }
    Sizes total = Calc(axis);
    float position = axis == Axis::Horizontal ? padding.left : padding.top;
    float surplus = size - total.preferred;
    float flexibleShare = 0;
    if (surplus > 0) {
        // With nobody to take the surplus, the whole block is moved by the alignment instead.
        if (total.flexible == 0)
            position = StartOffset(axis, total.preferred - Padding(axis));
        else
            flexibleShare = surplus / total.flexible;
    }
    float minToPreferred = 0;
    // Totals of 100 minimum and 200 preferred in a size of 150 give 0.5, so each child lands
    // halfway between its own two sizes. Equal totals would divide by zero.
    if (total.min != total.preferred)
        minToPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.f, 1.f);
    for (RectTransform* child : children) {
        Sizes s = ChildSizes(*child, axis);
        float childSize = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * flexibleShare;
        if (control) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            // The child keeps its size and is aligned within the slot worked out for it.
            float inCell = (childSize - AxisOf(child->size(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, position + inCell);
        }
        position += childSize + spacing;
    }
}

}  // namespace engine
