#pragma once
// Children in a row, left to right. See HorizontalOrVerticalLayoutGroup.
//
//   {"type": "HorizontalLayoutGroup", "_spacing": 8, "_padding": {"left": 10, "top": 10},
//    "_childAlignment": 0, "_childControlWidth": true, "_childForceExpandHeight": false}

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

}  // namespace engine
