/*
 * Resizes the object's own rectangle, axis by axis, to the minimum or preferred size LayoutUtility
 * reports for it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayout() {
    RectTransform& rt = RectTransform::Require(gameObject());
    // Width goes first, so a height that depends on the width is asked after it is set.
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        FitMode mode = axis == Axis::Horizontal ? horizontalFit : verticalFit;
        if (mode == FitMode::MinSize) rt.SetSizeWithCurrentAnchors(axis, LayoutUtility::GetMinSize(rt, axis));
        if (mode == FitMode::PreferredSize)
            rt.SetSizeWithCurrentAnchors(axis, LayoutUtility::GetPreferredSize(rt, axis));
    }
}

}  // namespace engine
