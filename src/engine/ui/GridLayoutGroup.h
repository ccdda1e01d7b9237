#pragma once
// Children in cells of `_cellSize`, `_spacing` apart, filled row by row from the upper left.
// The column count follows from the width (Flexible), or is fixed (FixedColumnCount), or
// follows from a fixed row count (FixedRowCount); `_constraintCount` is that fixed count.
// Children take the cell size.

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize() const { return _cellSize; }
    void set_cellSize(Vector2 size) {
        _cellSize = size;
        LayoutRebuilder::SettingsChanged();
    }
    Vector2 spacing() const { return _spacing; }
    void set_spacing(Vector2 spacing) {
        _spacing = spacing;
        LayoutRebuilder::SettingsChanged();
    }
    GridConstraint constraint() const { return _constraint; }
    void set_constraint(GridConstraint constraint) {
        _constraint = constraint;
        LayoutRebuilder::SettingsChanged();
    }
    int constraintCount() const { return _constraintCount; }
    void set_constraintCount(int count) {
        _constraintCount = count < 1 ? 1 : count;
        LayoutRebuilder::SettingsChanged();
    }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override;
    void Reflect(Reflector& r) override;

private:
    Vector2 _cellSize{100, 100};
    Vector2 _spacing{};
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace engine
