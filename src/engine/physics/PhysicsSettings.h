#pragma once
// The physics settings asset, read once when the world is made from "settings/PhysicsSettings"
// when that file exists (else the defaults stand), or applied by hand through
// Physics::ApplySettings:
//
//   {"_gravity": [0, -9.81], "_velocityIterations": 8, "_positionIterations": 3,
//    "_queriesHitTriggers": true, "_layerNames": ["Default", "", "", "", "", "", "", "", "Character"],
//    "_ignoredLayerPairs": [["Character", "Activated"]], "_triggerLayers": ["Activated"],
//    "_movingFrame": false}
//
// `_layerNames` names the layers by index before the pairs are read; an empty entry keeps the
// layer's name. `_triggerLayers` are layers of trigger areas that meet only each other's kind
// (PhysicsWorld::SetTriggerLayer). `_movingFrame` steps the world in a frame that moves with
// its bodies (PhysicsWorld::set_movingFrame). Scene files that name layers are read before the world
// exists, so they give these layers by number.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

namespace engine {

class PhysicsSettings : public Asset {
public:
    Vector2 gravity() const { return _gravity; }
    int velocityIterations() const { return _velocityIterations; }
    int positionIterations() const { return _positionIterations; }
    bool queriesHitTriggers() const { return _queriesHitTriggers; }
    /// Layer names by index; empty entries keep the current name.
    const std::vector<std::string>& layerNames() const { return _layerNames; }
    /// Pairs of layer names that pass through each other.
    const std::vector<std::vector<std::string>>& ignoredLayerPairs() const { return _ignoredLayerPairs; }
    /// Names of the layers kept as trigger layers.
    const std::vector<std::string>& triggerLayers() const { return _triggerLayers; }
    bool movingFrame() const { return _movingFrame; }

    /// The strongest gravity taken, in units per second squared (a hundred times Earth's);
    /// a stronger or not finite one is a warning and the default stands.
    static constexpr float kMaxGravity = 1000;

    void Reflect(Reflector& r) override;

private:
    Vector2 _gravity{0, -9.81f};
    int _velocityIterations = 8;
    int _positionIterations = 3;
    bool _queriesHitTriggers = true;
    std::vector<std::string> _layerNames;
    std::vector<std::vector<std::string>> _ignoredLayerPairs;
    std::vector<std::string> _triggerLayers;
    bool _movingFrame = false;
};

}  // namespace engine
