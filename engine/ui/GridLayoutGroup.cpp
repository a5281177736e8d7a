/*
 * Settles a column count, derives the rows from it and puts child i in column i % columns and row
 * i / columns. The size queries use the same ColumnsFor and Extent as the placing. The height
 * asked for depends on the present width when the constraint is flexible, so the width has to be
 * set first.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}
}  // namespace

int GridLayoutGroup::ColumnsFor(float width, int count) const {
    int columns;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == GridConstraint::FixedRowCount) {
        columns = CeilDiv(count, std::max(1, constraintCount));
    } else {
        float step = cellSize.x + spacing.x;
        // n columns have n - 1 gaps, so one spacing is added before dividing: width 320 without
        // padding, cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding from
        // losing a column.
        columns =
            step <= 0
                ? count
                : static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / step));
    }
    return std::clamp(columns, 1, std::max(1, count));
}

float GridLayoutGroup::Extent(Axis axis, int cells) const {
    if (cells <= 0) return 0;
    return static_cast<float>(cells) * AxisOf(cellSize, axis) +
           static_cast<float>(cells - 1) * AxisOf(spacing, axis);
}

void GridLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    int columns = ColumnsFor(rect().size().x, count);
    int rows = CeilDiv(count, columns);
    float startX = StartOffset(Axis::Horizontal, Extent(Axis::Horizontal, columns));
    float startY = StartOffset(Axis::Vertical, Extent(Axis::Vertical, rows));
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>(i % columns), y = static_cast<float>(i / columns);
        SetChildAlongAxis(*children[i], Axis::Horizontal, startX + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*children[i], Axis::Vertical, startY + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

float GridLayoutGroup::PreferredSize(Axis axis) const {
    int count = static_cast<int>(LayoutChildren().size());
    if (axis == Axis::Horizontal) {
        // Flexible asks for a roughly square block: 10 children give 4 columns.
        int columns = constraint == GridConstraint::Flexible
                          ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))))
                          : ColumnsFor(0, count);
        return padding.horizontal() + Extent(axis, count == 0 ? 0 : columns);
    }
    int rows = count == 0 ? 0 : CeilDiv(count, ColumnsFor(rect().size().x, count));
    return padding.vertical() + Extent(axis, rows);
}

float GridLayoutGroup::MinSize(Axis axis) const {
    if (axis == Axis::Vertical || constraint == GridConstraint::FixedColumnCount) return PreferredSize(axis);
    return padding.horizontal() + cellSize.x;
}

}  // namespace engine
