#pragma once
// A node-graph object that, with autoMove on, travels at a constant velocity by kinematic
// moves of its main body each physics step, whatever forces act on it.

#include "chain/nodegraph/MVCommonGameObject.h"
#include "engine/core/Math.h"

namespace morvella {

class MVKinematicObject : public MVCommonGameObject {
public:
    bool autoMove() const { return _autoMove; }
    void set_autoMove(bool on) { _autoMove = on; }
    /// World units per second.
    engine::Vector2 velocity() const { return _velocity; }

    void Reflect(engine::Reflector& r) override;

protected:
    void FixedUpdate() override;

private:
    bool _autoMove = false;
    engine::Vector2 _velocity{0, -4};
};

}  // namespace morvella
