#pragma once
// Loose scenery that a tap knocks free, once in its life: its colliders go off, its bodies are
// pushed along its right by `_forceScale` times their mass and spun by one drawn torque, its
// sound plays, and it leaves its parent where it is in the world.
//
//   {"type": "TouchFeedback", "_physicsBody": "Sign", "_detectors": ["Sign"], "_addTorque": true}

#include <vector>

#include "core/helpers/MinMax.h"
#include "core/sound/CommonSoundKey.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "engine/streams/Stream.h"
#include "stage/objects/FallingObjectBase.h"
#include "stage/touch/ObjectTouch.h"

namespace morvella {

class TouchFeedback : public engine::Component {
public:
    bool touched() const { return _touched; }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void React();

    engine::Ref<PhysicsBody> _physicsBody;
    bool _addForce = true;
    float _forceScale = 20;
    engine::ForceMode _forceMode = engine::ForceMode::Force;
    bool _addTorque = false;
    MinMax _torqueRange{-180, 180};
    engine::ForceMode _torqueMode = engine::ForceMode::Force;
    bool _canPlayTouchSound = false;
    CommonSoundKey _touchSoundKey;
    std::vector<engine::Ref<ObjectTouchDetector>> _detectors;
    engine::Subject<engine::Unit> _touch;
    bool _touched = false;
};

}  // namespace morvella
