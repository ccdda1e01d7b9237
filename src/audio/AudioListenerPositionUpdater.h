#pragma once
// Moves the game's one audio listener to an object of the stage each frame (the chain's camera
// in "Main"), and back to the origin when the follower goes with its scene.
//
//   {"type": "AudioListenerPositionUpdater", "_targetTransform": "CameraRig/Arm/Main Camera"}

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}

namespace morvella {

class GlobalAudioListener;

class AudioListenerPositionUpdater : public engine::Component {
public:
    engine::Transform* targetTransform() const { return _targetTransform.get(); }
    void set_targetTransform(engine::Transform* target) { _targetTransform = target; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Transform> _targetTransform;
    engine::Ref<GlobalAudioListener> _listener;
};

}  // namespace morvella
