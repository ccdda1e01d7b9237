#pragma once
// Sizes its own element to what its content asks (a text's height, a layout group's total):
// per axis Unconstrained (0), MinSize (1) or PreferredSize (2). The printer's lines and the
// scroll views' contents use one.

#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public Component, public ILayoutController {
public:
    FitMode horizontalFit() const { return _horizontalFit; }
    void set_horizontalFit(FitMode fit) {
        _horizontalFit = fit;
        LayoutRebuilder::SettingsChanged();
    }
    FitMode verticalFit() const { return _verticalFit; }
    void set_verticalFit(FitMode fit) {
        _verticalFit = fit;
        LayoutRebuilder::SettingsChanged();
    }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool controlsSelf() const override { return true; }
    void Reflect(Reflector& r) override { r("_horizontalFit", _horizontalFit)("_verticalFit", _verticalFit); }

private:
    void Fit(int axis);
    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
