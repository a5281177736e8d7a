#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column with `spacing` between them. With child size control the
// children get sizes between their min and preferred, plus a share of any space left by
// their flexible size (force expand counts every child as flexible); without it they keep
// their size and are aligned in their slot.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

    void SetLayout() override;
    float MinSize(Axis axis) const override { return Calc(axis).min; }
    float PreferredSize(Axis axis) const override { return Calc(axis).preferred; }
    float FlexibleSize(Axis axis) const override { return Calc(axis).flexible; }

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : isVertical_(vertical) {}

  private:
    struct Sizes {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
    };
    Sizes ChildSizes(const RectTransform& child, Axis axis) const;
    Sizes Calc(Axis axis) const;
    void SetAlongAxis(Axis axis);
    bool AlongOtherAxis(Axis axis) const { return isVertical_ != (axis == Axis::Vertical); }
    bool Controls(Axis axis) const {
        return axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    }
    bool Expands(Axis axis) const {
        return axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    }
    float Padding(Axis axis) const {
        return axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
    }

    bool isVertical_;
};

}  // namespace engine
