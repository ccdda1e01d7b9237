#pragma once
// Children in a row or a column, `_spacing` apart. With `_childControlWidth/Height` the group
// sizes its children between their minimum and preferred sizes, then shares what room is
// left by their flexible sizes; `_childForceExpand` gives every child a flexible size of at
// least 1. Without control, children keep their own sizes and are only placed.

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void set_spacing(float spacing) {
        _spacing = spacing;
        LayoutRebuilder::SettingsChanged();
    }
    bool childControlWidth() const { return _childControlWidth; }
    void set_childControlWidth(bool v) {
        _childControlWidth = v;
        LayoutRebuilder::SettingsChanged();
    }
    bool childControlHeight() const { return _childControlHeight; }
    void set_childControlHeight(bool v) {
        _childControlHeight = v;
        LayoutRebuilder::SettingsChanged();
    }
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    void set_childForceExpandWidth(bool v) {
        _childForceExpandWidth = v;
        LayoutRebuilder::SettingsChanged();
    }
    bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void set_childForceExpandHeight(bool v) {
        _childForceExpandHeight = v;
        LayoutRebuilder::SettingsChanged();
    }

    void Reflect(Reflector& r) override;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    float _spacing = 0;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
};

}  // namespace engine
