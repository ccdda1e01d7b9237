/*
 * Arranges children in a grid of equal cells. The horizontal pass reports a width from a column
 * count, and the vertical pass reports a height from a row count, which in the flexible case
 * depends on the rectangle's current width, so widths must be settled first. SetLayoutVertical
 * then places the children on both axes at once, for the same reason.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

MV_REGISTER_COMPONENT(GridLayoutGroup);

namespace {
int CeilDiv(int a, int b) {
    // Rounds up: 7 children at 3 per row give (7 + 2) / 3 = 3 rows.
    return b <= 0 ? 0 : (a + b - 1) / b;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(rectChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (_constraint == GridConstraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == GridConstraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, _constraintCount);
    } else {
        // Prefers a roughly square grid: 10 children give ceil(3.16) = 4 columns, while the
        // minimum stays at one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    auto width = [&](int columns) {
        // Counts a gap with each column and takes the last one back: 3 cells of 100 with spacing
        // 10 and no padding give 330 - 10 = 320.
        return padding().horizontal() + (_cellSize.x + _spacing.x) * static_cast<float>(columns) - _spacing.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(std::max(minColumns, preferredColumns)), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren().size());
    int rows = 1;
    if (_constraint == GridConstraint::FixedColumnCount) {
        rows = CeilDiv(count, _constraintCount);
    } else if (_constraint == GridConstraint::FixedRowCount) {
        rows = _constraintCount;
    } else {
        RectTransform* self = rectTransform();
        float width = self ? self->rect().width : 0;
        // The extra spacing pairs the last cell with a gap too: width 320, cells of 100 and
        // spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps an exact fit from losing a column
        // to rounding.
        int columns =
            std::max(1, static_cast<int>(std::floor((width - padding().horizontal() + _spacing.x + 0.001f) /
                                                    (_cellSize.x + _spacing.x))));
        rows = CeilDiv(count, columns);
    }
    float height = padding().vertical() + (_cellSize.y + _spacing.y) * static_cast<float>(rows) - _spacing.y;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutVertical() {
    RectTransform* self = rectTransform();
    int count = static_cast<int>(rectChildren().size());
    if (!self || count == 0) return;
    Rect r = self->rect();
    int columns = 1;
    if (_constraint == GridConstraint::FixedColumnCount) {
        columns = _constraintCount;
    } else if (_constraint == GridConstraint::FixedRowCount) {
        columns = CeilDiv(count, _constraintCount);
    } else {
        columns =
            std::max(1, static_cast<int>(std::floor((r.width - padding().horizontal() + _spacing.x + 0.001f) /
                                                    (_cellSize.x + _spacing.x))));
    }
    // Alignment uses only occupied columns: 2 children in a 5-column grid are aligned as a block 2
    // wide, while the indexing below still uses 5.
    int usedColumns = std::clamp(columns, 1, count);
    int usedRows = std::max(1, CeilDiv(count, columns));
    Vector2 required{usedColumns * _cellSize.x + (usedColumns - 1) * _spacing.x,
                     usedRows * _cellSize.y + (usedRows - 1) * _spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        RectTransform& child = *rectChildren()[static_cast<size_t>(i)];
        int column = i % columns, row = i / columns;
        SetChildAlongAxis(child, 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(column),
                          _cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(row),
                          _cellSize.y);
    }
}

void GridLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r("_cellSize", _cellSize)("_spacing", _spacing)("_constraint", _constraint)("_constraintCount",
                                                                                _constraintCount);
    // Sends the loaded count through the setter, which raises values below 1 to 1; the modulo in
    // SetLayoutVertical would otherwise divide by zero.
    if (r.reading()) set_constraintCount(_constraintCount);
}

}  // namespace engine
