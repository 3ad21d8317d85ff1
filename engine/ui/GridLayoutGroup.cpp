/*
 * Places children in equal cells and reports the size such a grid would like. SetLayout gets
 * column and row limits from CellCounts, trims them to what the children fill, asks StartOffset
 * where that block begins, then turns each child's index into a cell. PreferredSize uses the same
 * limits but moves nothing.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::ui {

namespace {
// The small subtraction keeps float error from rounding an exact quotient up: 6 by 3 gives 2, 7 by
// 3 gives 3.
int CeilDiv(int n, int d) {
    return d <= 0 ? n : static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(d) - 0.001f));
}
}  // namespace

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) {
    Vec2 size = RectTransform::Of(gameObject()).size();
    // At least 1, because SetLayout divides by the count.
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = count;
            rows = CeilDiv(n, columns);
            break;
        case Constraint::FixedRowCount:
            rows = count;
            columns = CeilDiv(n, rows);
            break;
        case Constraint::Flexible:
            // One spacing is added to the width because the last column has no gap after it. Width
            // 320 with cells of 100 and spacing 10 gives 330 / 110, so 3 columns; the 0.001 keeps
            // such an exact fit from dropping to 2.
            columns = cellSize.x + spacing.x <= 0
                          ? INT_MAX
                          : std::max(1, static_cast<int>(std::floor(
                                            (size.x - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                            (cellSize.x + spacing.x))));
            rows = cellSize.y + spacing.y <= 0
                       ? INT_MAX
                       : std::max(1, static_cast<int>(std::floor(
                                         (size.y - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) /
                                         (cellSize.y + spacing.y))));
            break;
    }
}

bool GridLayoutGroup::TakeOwnSettings() {
    return TakeChanged(seen_, seenValid_,
                       Settings{startCorner, startAxis, cellSize, spacing, constraint, constraintCount});
}

void GridLayoutGroup::SetLayout() {
    const auto& children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int cellsX = 1, cellsY = 1;
    CellCounts(n, cellsX, cellsY);
    // The corner's value splits into two flags: LowerLeft is 2, so x is 0 and y is 1.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;

    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Only filled cells count for alignment: two children with room for five columns make a
        // block two wide.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
    }
    Vec2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                  static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    Vec2 start{StartOffset(Axis::Horizontal, required.x), StartOffset(Axis::Vertical, required.y)};

    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the cell for a right-hand corner: in three columns, x 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        auto& c = *children[static_cast<size_t>(i)];
        SetChildAlongAxis(c, Axis::Horizontal, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(c, Axis::Vertical, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

Vec2 GridLayoutGroup::PreferredSize() {
    int n = static_cast<int>(LayoutChildren().size());
    int columns = 1, rows = 1;
    if (constraint == Constraint::Flexible) {
        // The width aims at a square, 4 columns for 10 children, while the rows follow from what
        // fits the current width.
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
        int fitX = 1, fitY = 1;
        CellCounts(n, fitX, fitY);
        rows = CeilDiv(n, fitX);
    } else {
        CellCounts(n, columns, rows);
    }
    rows = std::max(rows, 0);
    auto extent = [](int count, float cell, float gap) {
        // Three cells of 100 with gaps of 10 give 3 * 110 - 10 = 320.
        return count <= 0 ? 0.0f : static_cast<float>(count) * (cell + gap) - gap;
    };
    return {static_cast<float>(padding.horizontal()) + extent(columns, cellSize.x, spacing.x),
            static_cast<float>(padding.vertical()) + extent(rows, cellSize.y, spacing.y)};
}

}  // namespace engine::ui
