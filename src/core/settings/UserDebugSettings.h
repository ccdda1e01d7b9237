#pragma once
// The two developer switches: whether the stage uses the current control system, and the
// template that replaces an animated character when it turns into a ragdoll (its root holds
// the node-graph object).

#include <memory>

#include "core/settings/MVSettingsAsset.h"
#include "engine/scene/Template.h"

namespace morvella {

class UserDebugSettings : public MVSettingsAsset {
public:
    bool useNewControlSystem() const { return _useNewControlSystem; }
    const std::shared_ptr<engine::Template>& ragdollObject() const { return _ragdollObject; }

    void Reflect(engine::Reflector& r) override {
        r("_useNewControlSystem", _useNewControlSystem)("_ragdollObject", _ragdollObject);
    }

private:
    bool _useNewControlSystem = true;
    std::shared_ptr<engine::Template> _ragdollObject;
};

}  // namespace morvella
