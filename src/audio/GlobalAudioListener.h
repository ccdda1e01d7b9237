#pragma once
// Holds the one audio listener of the game, in the global scene; the stage's listener
// follower moves it each frame (and back to the origin when the follower goes).

#include "core/singletons/Singleton.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioListener;
}

namespace morvella {

class GlobalAudioListener : public Global::Singleton<GlobalAudioListener> {
public:
    /// Moves the listener's object; nothing when no listener is set.
    void Move(engine::Vector3 position);
    engine::AudioListener* listener() const { return _listener.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::AudioListener> _listener;
};

}  // namespace morvella
