#pragma once
// Development only: Space throws one of `_throwings` (drawn at random) from this object, with
// an impulse of its up direction times `_throwingPower`.
//
//   {"type": "JointConnection", "_throwings": ["templates/devtools/Ball"], "_throwingPower": 100}

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace engine {
class SceneObject;
}

namespace morvella {

class JointConnection : public engine::Component {
public:
    /// One throw now; the copy, or null when there is nothing to throw.
    engine::SceneObject* Throw();

    void set_throwings(std::vector<std::shared_ptr<engine::Template>> throwings) {
        _throwings = std::move(throwings);
    }
    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    std::vector<std::shared_ptr<engine::Template>> _throwings;
    float _throwingPower = 100;
};

}  // namespace morvella
