#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Lays the children out in equal cells, row by row (or column by column), from a chosen corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vec2 PreferredSize() override;
    // Columns and rows for `n` children in the current rectangle.
    void CellCounts(int n, int& columns, int& rows);

protected:
    bool TakeOwnSettings() override;

private:
    struct Settings {
        Corner startCorner;
        Axis startAxis;
        Vec2 cellSize, spacing;
        Constraint constraint;
        int constraintCount;
        bool operator==(const Settings&) const = default;
    };
    Settings seen_{};
    bool seenValid_ = false;
};

}  // namespace engine::ui
