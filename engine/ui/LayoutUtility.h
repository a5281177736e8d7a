#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

// The sizes an object asks of a layout: from its LayoutElement where set, else the largest
// its content asks (a layout group's children, a text's extent, an image's sprite).
class LayoutUtility {
  public:
    static float GetMinSize(const RectTransform& rect, Axis axis);
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
