/*
 * Shared steps for groups that place children: picking those that take part, finding where content
 * starts and putting a child at a distance from the left or top edge. SetChildAlongAxis changes
 * one axis and keeps the other, so a group can handle the axes one after the other.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const GameObject& o = gameObject();
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject* child = o.GetChild(i);
        if (!child->activeInHierarchy() || child->destroyed()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (rt && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(Axis axis) const {
    return axis == Axis::Horizontal ? HorizontalFraction(childAlignment) : FractionFromTop(childAlignment);
}

float LayoutGroup::StartOffset(Axis axis, float requiredSpaceWithoutPadding) const {
    bool h = axis == Axis::Horizontal;
    float required = requiredSpaceWithoutPadding + (h ? padding.horizontal() : padding.vertical());
    float available = AxisOf(rect().size(), axis);
    // With 300 available, content 100, padding 10 on each side and a fraction of 0.5: 10 + (300 -
    // 120) * 0.5 = 100.
    return (h ? padding.left : padding.top) + (available - required) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position,
                                    std::optional<float> size) {
    float s = size ? *size : AxisOf(child.size(), axis);
    Vector2 low = child.anchorMin(), high = child.anchorMax();
    Vector2 delta = child.sizeDelta(), anchored = child.anchoredPosition();
    Vector2 pivot = child.pivot();
    if (axis == Axis::Horizontal) {
        low.x = high.x = 0;
        delta.x = s;
        anchored.x = position + s * pivot.x;
    } else {
        low.y = high.y = 1;
        delta.y = s;
        // y grows upwards from the top anchor, so distances down are negative: position 10, size
        // 40, pivot 0.5 gives -30.
        anchored.y = -position - s * (1 - pivot.y);
    }
    child.SetAnchors(low, high);
    child.SetSizeDelta(delta);
    child.SetAnchoredPosition(anchored);
}

}  // namespace engine
