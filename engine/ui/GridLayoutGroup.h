#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Children in equal cells, row by row from the top-left; with a flexible constraint as many
// columns as the width holds.
class GridLayoutGroup final : public LayoutGroup {
  public:
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    float MinSize(Axis axis) const override;
    float PreferredSize(Axis axis) const override;
    float FlexibleSize(Axis) const override { return 0; }

  private:
    int ColumnsFor(float width, int count) const;
    float Extent(Axis axis, int cells) const;
};

}  // namespace engine
