#pragma once
// The physics settings asset, read once when the world is made from "settings/PhysicsSettings"
// when that file exists (else the defaults stand), or applied by hand through
// Physics::ApplySettings:
//
//   {"_gravity": [0, -9.81], "_velocityIterations": 8, "_positionIterations": 3,
//    "_queriesHitTriggers": true, "_ignoredLayerPairs": [["Character", "Activated"]]}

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
    /// Pairs of layer names that pass through each other.
    const std::vector<std::vector<std::string>>& ignoredLayerPairs() const { return _ignoredLayerPairs; }

    void Reflect(Reflector& r) override {
        r("_gravity", _gravity)("_velocityIterations", _velocityIterations)("_positionIterations",
                                                                            _positionIterations);
        r("_queriesHitTriggers", _queriesHitTriggers)("_ignoredLayerPairs", _ignoredLayerPairs);
    }

private:
    Vector2 _gravity{0, -9.81f};
    int _velocityIterations = 8;
    int _positionIterations = 3;
    bool _queriesHitTriggers = true;
    std::vector<std::vector<std::string>> _ignoredLayerPairs;
};

}  // namespace engine
