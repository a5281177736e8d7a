#pragma once

namespace engine {

class RectTransform;

// Applies size fitters and layout groups through a subtree, parents before children, and
// brings every rectangle's position in line.
class LayoutRebuilder {
  public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
