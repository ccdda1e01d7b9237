#pragma once
// Children in a column, top to bottom. See HorizontalOrVerticalLayoutGroup.
//
//   {"type": "VerticalLayoutGroup", "_spacing": 8, "_padding": {"left": 10, "top": 10},
//    "_childAlignment": 0, "_childControlWidth": true, "_childForceExpandHeight": false}

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace engine
