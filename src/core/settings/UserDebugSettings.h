#pragma once
// The developer switches: whether the stage uses the current control system, the template
// that replaces an animated character when it turns into a ragdoll (its root holds the
// node-graph object), whether the map's debug menu can be opened and whether the debug-line
// overlay draws. Players get both of the last two off; `--debug-menu` and `--debug-lines`
// turn them on for one run.

#include <memory>

#include "core/settings/MVSettingsAsset.h"
#include "engine/scene/Template.h"

namespace morvella {

class UserDebugSettings : public MVSettingsAsset {
public:
    bool useNewControlSystem() const { return _useNewControlSystem; }
    const std::shared_ptr<engine::Template>& ragdollObject() const { return _ragdollObject; }
    bool enableDebugMenu() const { return _enableDebugMenu; }
    bool drawDebugLines() const { return _drawDebugLines; }

    /// The debug menu's switch of the installed game settings, or of this run (--debug-menu).
    static bool IsDebugMenuEnabled();
    static void set_debugMenuForRun(bool enabled);
    /// The overlay's switch of the installed game settings (--debug-lines switches the overlay itself).
    static bool IsDrawDebugLinesEnabled();

    void Reflect(engine::Reflector& r) override {
        r("_useNewControlSystem", _useNewControlSystem)("_ragdollObject", _ragdollObject)(
            "_enableDebugMenu", _enableDebugMenu)("_drawDebugLines", _drawDebugLines);
    }

private:
    bool _useNewControlSystem = true;
    std::shared_ptr<engine::Template> _ragdollObject;
    bool _enableDebugMenu = false;
    bool _drawDebugLines = false;
};

}  // namespace morvella
