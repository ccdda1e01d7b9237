#pragma once
// The stage HUD's combo display, as the stage sees it: shows a hoop combo's level, its passes
// and its points. The base shows nothing; the scene file picks the display.

#include "engine/scene/Component.h"

namespace morvella {

class BaseMainSceneComboUI : public engine::Component {
public:
    /// `level` is the combo entry reached (0 first), `count` the passes so far, `score` the
    /// combo's points.
    virtual void ShowComboEffect(int level, int count, int score) {}
};

}  // namespace morvella
