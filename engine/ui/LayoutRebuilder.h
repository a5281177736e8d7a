#pragma once

namespace engine {

class Image;
class RectTransform;
class Text;

// Applies size fitters and layout groups through a subtree, parents before children, and
// brings every rectangle's position in line.
//
// Canvas::UpdateAll runs such a pass over every root canvas only when the layout is stale:
// a rectangle's size, anchors or pivot changed, a child of a layout group moved, the tree of
// layout nodes changed (parents, order, activation, components), or a text or picture whose
// preferred size the last pass read changed.
class LayoutRebuilder {
  public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);

    static void MarkLayoutDirty();
    static bool LayoutStale();
    // Around a pass over every root canvas: what it reads is recorded from here on.
    static void BeginPass();
    static void EndPass();
    // A pass read the preferred size of this text or picture.
    static void Watch(const Text& text);
    static void Watch(const Image& image);
};

}  // namespace engine
